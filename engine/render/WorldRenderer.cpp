#include "engine/render/WorldRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Entity.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/SortingLayers.h"
#include "engine/render/Sprite.h"

namespace engine {
namespace {
constexpr float kReferenceHeight = 1080.f;
constexpr float kFlashAlpha = 0.85f;
constexpr float kTextReachInSizes = 8.f;

const SpriteMask* maskOf(const Entity& e) {
    if (!e.holds(Component::Drawn::Mask)) return nullptr;
    for (const auto& c : e.components()) {
        if (c->drawn() == Component::Drawn::Mask) return static_cast<const SpriteMask*>(c.get());
    }
    return nullptr;
}
}  // namespace

void WorldRenderer::collect(Entity& e) {
    if (!e.activeInHierarchy()) return;
    if (e.holds(Component::Drawn::Sprite) || e.holds(Component::Drawn::Text)) {
        for (const auto& c : e.components()) {
            if (!c->enabled()) continue;
            if (c->drawn() == Component::Drawn::Sprite) {
                auto* s = static_cast<Sprite*>(c.get());
                items_.push_back(
                    {SortingLayers::index(s->sortingLayer), s->sortingOrder, items_.size(), s, nullptr});
            } else if (c->drawn() == Component::Drawn::Text) {
                // Texts sort above every sprite layer.
                auto* t = static_cast<WorldText*>(c.get());
                items_.push_back({1 << 20, t->sortingOrder, items_.size(), nullptr, t});
            }
        }
    }
    for (const auto& child : e.children())
        collect(*child);
}

void WorldRenderer::draw(World& world, RenderBackend& backend, DrawList& list) {
    Camera* cam = Camera::main();
    if (cam == nullptr) return;
    list.clearColor = toRgba(cam->backgroundColor);
    screen_ = backend.outputSize();
    eye_ = cam->entity().position() + Vec3{cam->viewShake.x, cam->viewShake.y, 0.f};
    const float k = cam->unitsPerPixel();
    if (k <= 0.f) return;
    pixelsPerUnit_ = 1.f / k;

    items_.clear();
    for (const auto& root : world.roots())
        collect(*root);
    // Scene order breaks ties, so a plain sort keeps it without stable_sort's buffer each frame.
    std::sort(items_.begin(), items_.end(), [](const Item& a, const Item& b) {
        if (a.layer != b.layer) return a.layer < b.layer;
        if (a.order != b.order) return a.order < b.order;
        return a.sequence < b.sequence;
    });
    for (const Item& item : items_) {
        if (item.sprite) drawSprite(*item.sprite, backend, list);
        if (item.text) drawText(*item.text, backend, list);
    }
}

void WorldRenderer::drawSprite(const Sprite& s, RenderBackend& backend, DrawList& list) {
    if (s.sprite.empty() || s.pixelsPerUnit <= 0.f) return;
    const Entity& e = s.entity();
    const SpriteImage& img = backend.image(s.sprite);
    const Vec3 o = e.position();
    const Vec3 ax = e.transformPoint({1.f, 0.f}) - o;
    const Vec3 ay = e.transformPoint({0.f, 1.f}) - o;
    const float hw = static_cast<float>(img.meta.frameWidth) / s.pixelsPerUnit * 0.5f;
    const float hh = static_cast<float>(img.meta.frameHeight) / s.pixelsPerUnit * 0.5f;
    const Vec2 centre{(o.x - eye_.x) * pixelsPerUnit_ + screen_.x * 0.5f,
                      (o.y - eye_.y) * pixelsPerUnit_ + screen_.y * 0.5f};
    const Vec2 ex{ax.x * hw * pixelsPerUnit_, ax.y * hw * pixelsPerUnit_};
    const Vec2 ey{ay.x * hh * pixelsPerUnit_, ay.y * hh * pixelsPerUnit_};
    const float reachX = std::abs(ex.x) + std::abs(ey.x);
    const float reachY = std::abs(ex.y) + std::abs(ey.y);
    if (centre.x + reachX < 0.f || centre.x - reachX > screen_.x || centre.y + reachY < 0.f ||
        centre.y - reachY > screen_.y) {
        return;
    }

    Vec2 t0, t1;
    img.frameRect(s.frame, t0, t1);
    if (s.flipX) std::swap(t0.x, t1.x);
    if (s.flipY) std::swap(t0.y, t1.y);
    auto emit = [&](const SpriteImage& from, Rgba color) {
        Vec2 u0 = t0 - img.origin + from.origin;
        Vec2 u1 = t1 - img.origin + from.origin;
        DrawQuad& q = list.quads.emplace_back();
        q.page = from.page;
        q.corner[0] = centre - ex - ey;
        q.corner[1] = centre + ex - ey;
        q.corner[2] = centre + ex + ey;
        q.corner[3] = centre - ex + ey;
        q.uv[0] = {u0.x, u1.y};
        q.uv[1] = {u1.x, u1.y};
        q.uv[2] = {u1.x, u0.y};
        q.uv[3] = {u0.x, u0.y};
        q.color = color;
    };
    emit(img, toRgba(s.color, s.alpha));
    if (img.placeholder) return;
    if (s.material.GetInt("_BeAttack") != 0)
        emit(backend.image(s.sprite, Look::White), toRgba({1.f, 1.f, 1.f}, kFlashAlpha * s.alpha));
    if (const SpriteMask* mask = maskOf(e); mask && mask->enabled())
        emit(backend.image(s.sprite, Look::White), toRgba(mask->color, mask->alpha * s.alpha));
}

void WorldRenderer::drawText(const WorldText& t, RenderBackend& backend, DrawList& list) {
    if (t.text.empty()) return;
    const Vec3 o = t.entity().position();
    const Vec2 c{(o.x - eye_.x) * pixelsPerUnit_ + screen_.x * 0.5f,
                 (o.y - eye_.y) * pixelsPerUnit_ + screen_.y * 0.5f};
    const float scale = screen_.y / kReferenceHeight;
    TextStyle style;
    style.pixelSize = std::max(1, static_cast<int>(std::lround(static_cast<float>(t.fontSize) * scale)));
    // Damage numbers are short: a few sizes past the edge is surely off the screen.
    const float reach = static_cast<float>(style.pixelSize) * kTextReachInSizes;
    if (c.x + reach < 0.f || c.x - reach > screen_.x || c.y + reach < 0.f || c.y - reach > screen_.y) return;
    style.wrap = false;
    // The outline: the text in the outline colour shifted to the eight neighbours, then the text. Laid
    // out once; the other seven outlines and the text are copies of its quads, shifted and recoloured.
    const float w = t.outline * scale;
    const ClipRect box{c.x - 1.f, c.y - 1.f, c.x + 1.f, c.y + 1.f};
    const size_t first = list.quads.size();
    style.color = w > 0.f ? toRgba(t.outlineColor, t.alpha) : toRgba(t.color, t.alpha);
    layout_.draw(backend, list, t.text, box, style);
    if (w <= 0.f) return;
    const size_t count = list.quads.size() - first;
    auto copyShifted = [&](Vec2 shift, Rgba color) {
        for (size_t i = 0; i < count; ++i) {
            DrawQuad q = list.quads[first + i];  // a copy: the list may grow under a reference
            for (Vec2& corner : q.corner)
                corner += shift;
            q.color = color;
            list.quads.push_back(q);
        }
    };
    // The neighbours in drawing order; the layout itself becomes the first, the copies are taken
    // from it while it still stands at the centre.
    static constexpr int kNeighbours[8][2] = {{-1, -1}, {-1, 0}, {-1, 1}, {0, -1},
                                              {0, 1},   {1, -1}, {1, 0},  {1, 1}};
    const Rgba outline = style.color;
    for (size_t n = 1; n < 8; ++n)
        copyShifted({static_cast<float>(kNeighbours[n][0]) * w, static_cast<float>(kNeighbours[n][1]) * w},
                    outline);
    copyShifted({0.f, 0.f}, toRgba(t.color, t.alpha));
    for (size_t i = 0; i < count; ++i) {
        for (Vec2& corner : list.quads[first + i].corner)
            corner +=
                Vec2{static_cast<float>(kNeighbours[0][0]) * w, static_cast<float>(kNeighbours[0][1]) * w};
    }
}

}  // namespace engine
