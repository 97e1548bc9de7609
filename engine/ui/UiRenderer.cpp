/*
 * Turns each root canvas into quads in output pixels, y up. A canvas is laid out afresh, then its
 * nodes are drawn in order: picture, focus frame, text over its shadow, and caret. What a node
 * added is then cut to the node's clip. The layout and the clip table belong to the canvas being
 * drawn, so the clip and text helpers work only after both have been set up for it.
 */
#include "engine/ui/UiRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Entity.h"
#include "engine/core/World.h"
#include "engine/render/RenderBackend.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/ImageMesh.h"
#include "engine/ui/InputField.h"
#include "engine/ui/QuadClip.h"
#include "engine/ui/Text.h"

namespace engine {
namespace {

Vec3 times(Vec3 a, Vec3 b) {
    return {a.x * b.x, a.y * b.y, a.z * b.z};
}

ClipRect toPixels(const UiRect& r, float scale) {
    return {r.min.x * scale, r.min.y * scale, r.max.x * scale, r.max.y * scale};
}

// A bright frame just outside a button that has the keyboard's focus.
void drawFocusFrame(const ClipRect& r, float scale, RenderBackend& backend, DrawList& list) {
    // Six canvas units wide but at least 2 pixels, so the frame still shows on a small output:
    // scale 0.25 would give 1.5.
    const float w = std::max(2.f, 6.f * scale);
    const SpriteImage& white = backend.white();
    const Rgba gold = toRgba({1.f, 0.86f, 0.3f}, 1.f);
    const Vec2 t0 = white.origin;
    const Vec2 t1 = white.origin + Vec2{1.f, 1.f};
    // The strips lie wholly outside the button and overlap at the corners, which does not show
    // because the colour is opaque.
    const float x0 = r.x0 - w, y0 = r.y0 - w, x1 = r.x1 + w, y1 = r.y1 + w;
    list.addRect(white.page, {x0, y0}, {x1, y0 + w}, t0, t1, gold);
    list.addRect(white.page, {x0, y1 - w}, {x1, y1}, t0, t1, gold);
    list.addRect(white.page, {x0, y0}, {x0 + w, y1}, t0, t1, gold);
    list.addRect(white.page, {x1 - w, y0}, {x1, y1}, t0, t1, gold);
}

bool caretVisible() {
    // Blinks twice a second on real time: the menus run with the game paused.
    const double t = World::exists() ? World::current().time.realtimeSinceStartup : 0.0;
    // Shown in the first half of each second. Without a world the time stays 0 and the caret is
    // steadily visible.
    return std::fmod(t, 1.0) < 0.5;
}

}  // namespace

void UiRenderer::draw(World& /*world*/, RenderBackend& backend, DrawList& list) {
    // A copy: drawing must not be disturbed by a canvas enabling or disabling meanwhile.
    canvases_ = Canvas::roots();
    for (Canvas* canvas : canvases_)
        drawCanvas(*canvas, backend, list);
}

// Pushes a clip the first time a node needs it and remembers the index, so nodes under the same
// clip share one entry in the draw list. -1 means unclipped.
int UiRenderer::clipFor(int uiClip, DrawList& list) {
    if (uiClip < 0) return -1;
    int& index = clipIndex_[static_cast<size_t>(uiClip)];
    if (index < 0)
        index = list.pushClip(toPixels(layout_.clips()[static_cast<size_t>(uiClip)], layout_.fit().scale));
    return index;
}

void UiRenderer::drawCanvas(Canvas& canvas, RenderBackend& backend, DrawList& list) {
    layout_.build(canvas, backend.outputSize());
    // Has to follow the build, which decides how many clips there are. Indices left from the
    // canvas before would point at the wrong clips.
    clipIndex_.assign(layout_.clips().size(), -1);
    const float scale = layout_.fit().scale;
    for (const UiNode& node : layout_.nodes()) {
        const Entity& e = *node.entity;
        // Marks where this node's quads begin, so that the cut at the end touches no earlier node.
        const size_t first = list.quads.size();
        if (const auto* image = e.getComponent<Image>(); image != nullptr && image->enabled()) {
            // Without a sprite the white picture is used, and the tint makes it a plain coloured
            // rect.
            const SpriteImage& picture =
                image->sprite.empty() ? backend.white()
                                      : backend.image(image->sprite, image->grey ? Look::Grey : Look::Normal);
            Vec3 tint = image->color;
            if (const auto* button = e.getComponent<Button>()) tint = times(tint, button->tint());
            // Slices scale with the canvas and with the node's horizontal scale: slice scale 1,
            // canvas scale 2 and node scale 1.5 give 3.
            addImageQuads(list, *image, picture, toPixels(node.rect, scale),
                          image->sliceScale * scale * node.scale.x, toRgba(tint, image->alpha));
        }
        if (const auto* button = e.getComponent<Button>(); button != nullptr && button->focused())
            drawFocusFrame(toPixels(node.rect, scale), scale, backend, list);
        if (const auto* text = e.getComponent<Text>(); text != nullptr && text->enabled())
            drawText(*text, node, backend, list);
        // A node that drew nothing pushes no clip.
        if (node.clip >= 0 && list.quads.size() > first) {
            const ClipRect pixels = toPixels(layout_.clips()[static_cast<size_t>(node.clip)], scale);
            clipQuads(list, first, pixels, clipFor(node.clip, list));
        }
    }
}

void UiRenderer::drawText(const Text& text, const UiNode& node, RenderBackend& backend, DrawList& list) {
    const InputField* field = InputField::focusedField();
    const bool caret = field != nullptr && field->textEntity() == node.entity && caretVisible();
    // An empty field still goes on while its caret shows.
    if (text.text.empty() && !caret) return;
    const float scale = layout_.fit().scale;
    const ClipRect box = toPixels(node.rect, scale);
    TextStyle style;
    // Rounded to whole pixels and at least 1: font size 24 at canvas scale 1.5 and node scale 0.5
    // gives 18.
    style.pixelSize =
        std::max(1, static_cast<int>(std::lround(static_cast<float>(text.fontSize) * scale * node.scale.y)));
    style.align = text.alignment;
    style.wrap = text.wrap;
    const size_t first = list.quads.size();  // the shadow's quads move with the text's
    if (text.shadow) {
        // The shadow falls right and down by a sixteenth of the text size, at least one pixel: 2
        // pixels for 32 pixel text. It is drawn first so that the text covers it.
        const float step = std::max(1.f, static_cast<float>(style.pixelSize) / 16.f);
        style.color = toRgba({0.f, 0.f, 0.f}, text.alpha * 0.6f);
        textLayout_.draw(backend, list, text.text,
                         {box.x0 + step, box.y0 - step, box.x1 + step, box.y1 - step}, style);
    }
    style.color = toRgba(text.color, text.alpha);
    const Vec2 extent = textLayout_.draw(backend, list, text.text, box, style);
    // The layout centres the block; moving its quads afterwards saves measuring twice.
    const float spare = (box.y1 - box.y0) - extent.y;
    // In a box 100 high a block of 40 leaves 60 spare, so top alignment lifts it by 30 and bottom
    // lowers it by 30. Text taller than the box makes the spare negative, and the chosen edge
    // still lines up.
    float lift = 0.f;
    if (text.verticalAlignment == Text::Vertical::Top) lift = spare * 0.5f;
    if (text.verticalAlignment == Text::Vertical::Bottom) lift = -spare * 0.5f;
    if (lift != 0.f) {
        for (size_t i = first; i < list.quads.size(); ++i) {
            for (Vec2& corner : list.quads[i].corner)
                corner.y += lift;
        }
    }
    if (!caret) return;
    // After the last character of a one-line entry; an empty entry puts it where the text would start.
    float x = box.x0 + extent.x;
    // Half the text's width past the middle: a box from 0 to 200 with text 80 wide gives 140.
    if (text.alignment == TextAlign::Center) x = (box.x0 + box.x1 + extent.x) * 0.5f;
    if (text.alignment == TextAlign::Right) x = box.x1;
    // The caret gets the same lift as the text, or it would stay in the middle of the box.
    const float cy = (box.y0 + box.y1) * 0.5f + lift;
    const float half = static_cast<float>(style.pixelSize) * 0.5f;
    const float width = std::max(1.f, static_cast<float>(style.pixelSize) / 12.f);
    const SpriteImage& white = backend.white();
    // The style still holds the text's colour, set after the shadow's, so the caret matches the
    // text.
    list.addRect(white.page, {x, cy - half}, {x + width, cy + half}, white.origin,
                 white.origin + Vec2{1.f, 1.f}, style.color);
}

}  // namespace engine
