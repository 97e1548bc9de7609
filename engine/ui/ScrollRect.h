#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

// A scrolling list: its child at `content` (usually a ListLayout) moves inside this rect, which
// clips everything under it. Dragged by a pointer (a press that moves past a few units turns from a
// tap on a list item into a drag), by the wheel over it, and keeps gliding after a flick. The offset
// is the distance scrolled from the start (top, or left), kept within the content's overflow.
class ScrollRect : public Component {
public:
    bool horizontal = false;
    bool vertical = true;
    std::string content = "content";
    float wheelStep = 80.f;  // canvas units per wheel step
    bool inertia = true;
    float decelerationRate = 0.135f;  // share of the glide speed left after one second

    Vec2 offset() const { return offset_; }
    // Clamped at the next layout, when the content's size is known.
    void setOffset(Vec2 offset) { offset_ = offset; }
    void scrollBy(Vec2 delta) { offset_ += delta; }
    void scrollToStart();
    // How far the content can scroll on each axis, as of the last layout.
    Vec2 range() const { return range_; }
    // 0 at the start, 1 at the end, per axis; 0 when nothing overflows.
    Vec2 progress() const;

    // Input layer: a drag moved the pointer by `delta` canvas units over `seconds`.
    void drag(Vec2 pointerDelta, float seconds);
    void endDrag();
    bool dragging() const { return dragging_; }
    // Glides after a flick; real time, since menus run with the game paused.
    void glide(float seconds);
    // Layout: keeps the offset inside the overflow and records the range.
    void clampTo(Vec2 range);

    void onDisable() override;

private:
    Vec2 offset_;
    Vec2 range_;
    Vec2 velocity_;
    bool dragging_ = false;
};

}  // namespace engine
