#include "engine/render/WorldRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Entity.h"
#include "engine/core/Headroom.h"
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

// The first frozen tint of the entity, when it is enabled.
const SpriteMask* enabledMaskOf(const Entity& e) {
    if (!e.holds(Component::Drawn::Mask)) return nullptr;
    const SpriteMask* mask = nullptr;
    e.forEachDrawn([&](const Component& c) {
        if (mask == nullptr && c.drawn() == Component::Drawn::Mask) mask = static_cast<const SpriteMask*>(&c);
    });
    return mask != nullptr && mask->enabled() ? mask : nullptr;
}

// Layer above order, both kept in their own order as unsigned halves of one key.
uint64_t sortKey(int layer, int order) {
    constexpr uint32_t kSignBit = 0x80000000u;
    return static_cast<uint64_t>(static_cast<uint32_t>(layer) ^ kSignBit) << 32 |
           (static_cast<uint32_t>(order) ^ kSignBit);
}

constexpr int kTextLayer = 1 << 20;  // texts sort above every sprite layer
}  // namespace

void WorldRenderer::add(uint64_t key, const Placed& placed) {
    items_.push_back({key, static_cast<uint32_t>(placed_.size())});
    placed_.push_back(placed);
}

void WorldRenderer::collect(const Entity& e, RenderBackend& backend) {
    if (e.holds(Component::Drawn::Sprite) || e.holds(Component::Drawn::Text)) {
        const SpriteMask* mask = enabledMaskOf(e);
        e.forEachDrawn([&](const Component& c) {
            if (!c.enabled()) return;
            if (c.drawn() != Component::Drawn::Mask) ++candidates_;
            if (c.drawn() == Component::Drawn::Sprite) {
                const auto& s = static_cast<const Sprite&>(c);
                Placed p;
                if (!place(s, backend, p)) return;
                p.mask = mask;
                add(sortKey(SortingLayers::index(s.sortingLayer), s.sortingOrder), p);
            } else if (c.drawn() == Component::Drawn::Text) {
                Placed p;
                p.text = &static_cast<const WorldText&>(c);
                add(sortKey(kTextLayer, p.text->sortingOrder), p);
            }
        });
    }
    e.forEachActiveChild([&](const Entity& child) { collect(child, backend); });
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

    placed_.clear();
    items_.clear();
    candidates_ = 0;
    for (const auto& root : world.roots()) {
        if (root->activeInHierarchy()) collect(*root, backend);
    }
    // Room for every candidate, on screen or not: how many the view shows changes from frame to frame,
    // and a new peak of those must not allocate.
    reserveWithHeadroom(placed_, candidates_);
    reserveWithHeadroom(items_, candidates_);
    // Scene order breaks ties, so a plain sort keeps it without stable_sort's buffer each frame.
    std::sort(items_.begin(), items_.end(), [](const Item& a, const Item& b) {
        return a.key != b.key ? a.key < b.key : a.sequence < b.sequence;
    });
    for (const Item& item : items_) {
        const Placed& p = placed_[item.sequence];
        if (p.sprite) drawSprite(p, backend, list);
        if (p.text) drawText(*p.text, backend, list);
    }
}

bool WorldRenderer::place(const Sprite& s, RenderBackend& backend, Placed& out) const {
    if (s.sprite.empty() || s.pixelsPerUnit <= 0.f) return false;
    const Entity& e = s.entity();
    const SpriteImage& img = backend.image(s.sprite);
    const Vec3 o = e.position();
    const Vec3 ax = e.transformPoint({1.f, 0.f}) - o;
    const Vec3 ay = e.transformPoint({0.f, 1.f}) - o;
    const float hw = static_cast<float>(img.meta.frameWidth) / s.pixelsPerUnit * 0.5f;
    const float hh = static_cast<float>(img.meta.frameHeight) / s.pixelsPerUnit * 0.5f;
    out.centre = {(o.x - eye_.x) * pixelsPerUnit_ + screen_.x * 0.5f,
                  (o.y - eye_.y) * pixelsPerUnit_ + screen_.y * 0.5f};
    out.ex = {ax.x * hw * pixelsPerUnit_, ax.y * hw * pixelsPerUnit_};
    out.ey = {ay.x * hh * pixelsPerUnit_, ay.y * hh * pixelsPerUnit_};
    const float reachX = std::abs(out.ex.x) + std::abs(out.ey.x);
    const float reachY = std::abs(out.ex.y) + std::abs(out.ey.y);
    if (out.centre.x + reachX < 0.f || out.centre.x - reachX > screen_.x || out.centre.y + reachY < 0.f ||
        out.centre.y - reachY > screen_.y) {
        return false;
    }
    out.sprite = &s;
    out.image = &img;
    img.frameRect(s.frame, out.t0, out.t1);
    if (s.flipX) std::swap(out.t0.x, out.t1.x);
    if (s.flipY) std::swap(out.t0.y, out.t1.y);
    out.color = toRgba(s.color, s.alpha);
    out.flash = s.material.hitFlash();
    return true;
}

void WorldRenderer::drawSprite(const Placed& p, RenderBackend& backend, DrawList& list) {
    const SpriteImage& img = *p.image;
    auto emit = [&](const SpriteImage& from, Rgba color) {
        Vec2 u0 = p.t0 - img.origin + from.origin;
        Vec2 u1 = p.t1 - img.origin + from.origin;
        DrawQuad& q = list.quads.emplace_back();
        q.page = from.page;
        q.corner[0] = p.centre - p.ex - p.ey;
        q.corner[1] = p.centre + p.ex - p.ey;
        q.corner[2] = p.centre + p.ex + p.ey;
        q.corner[3] = p.centre - p.ex + p.ey;
        q.uv[0] = {u0.x, u1.y};
        q.uv[1] = {u1.x, u1.y};
        q.uv[2] = {u1.x, u0.y};
        q.uv[3] = {u0.x, u0.y};
        q.color = color;
    };
    emit(img, p.color);
    if (img.placeholder || (!p.flash && p.mask == nullptr)) return;
    const Sprite& s = *p.sprite;
    if (p.flash) emit(backend.image(s.sprite, Look::White), toRgba({1.f, 1.f, 1.f}, kFlashAlpha * s.alpha));
    if (p.mask != nullptr)
        emit(backend.image(s.sprite, Look::White), toRgba(p.mask->color, p.mask->alpha * s.alpha));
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
