#pragma once

#include <vector>

#include "engine/core/Math.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine {

class Entity;

// One active entity of a canvas as laid out this frame.
struct UiNode {
    Entity* entity = nullptr;
    UiRect rect;           // canvas units, scale included
    Vec2 scale{1.f, 1.f};  // canvas units per unit of the entity's own space
    int clip = -1;         // index into UiLayout::clips(), -1 when nothing clips it
    int depth = 0;
};

// Lays a canvas's tree out into nodes in drawing order (parents before children, siblings in
// order); drawing and hit testing both read the result. Scroll lists clip their subtree and keep
// their offsets within range; a clipped entity wholly outside its clip is left out with everything
// under it. Buffers are reused from frame to frame.
class UiLayout {
public:
    void build(Canvas& canvas, Vec2 screenPixels);

    const CanvasFit& fit() const { return fit_; }
    const std::vector<UiNode>& nodes() const { return nodes_; }
    const std::vector<UiRect>& clips() const { return clips_; }
    // The topmost node under `point` (canvas units) that catches pointers; nullptr when none does.
    const UiNode* hit(Vec2 point) const;
    const UiNode* nodeOf(const Entity* e) const;
    // Canvas units from screen pixels (origin top left, y down) and back.
    Vec2 toCanvas(Vec2 screenPixel, Vec2 screenPixels) const;

private:
    struct Frame {
        UiRect local;  // the rect in its parent's unscaled space
        Vec2 offset;   // canvas = offset + local point * scale
        Vec2 scale{1.f, 1.f};
    };
    void visit(Entity& e, const Frame& parent, int clip, int depth, const UiRect* placed);
    void placeListChildren(Entity& e, const Frame& frame, int clip, int depth);
    static UiRect anchored(Entity& e, const UiRect& parent);

    CanvasFit fit_;
    std::vector<UiNode> nodes_;
    std::vector<UiRect> clips_;
};

}  // namespace engine
