#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

// An axis-aligned rectangle in canvas units, y up.
struct UiRect {
    Vec2 min;
    Vec2 max;

    Vec2 size() const { return max - min; }
    Vec2 center() const { return (min + max) * 0.5f; }
    bool contains(Vec2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
    UiRect intersect(const UiRect& o) const;
    bool operator==(const UiRect&) const = default;
};

// Where a UI entity sits inside its parent's rect. The anchors are fractions of the parent rect
// (equal anchors pin a point, different ones stretch); `size` is added to the anchored span, and the
// entity's local position moves the pivot away from its anchor point. The entity's scale scales the
// rect and everything under it about the pivot. An entity without one fills its parent.
class RectTransform : public Component {
public:
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 size{100.f, 100.f};
};

}  // namespace engine
