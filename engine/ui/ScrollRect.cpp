/*
 * Tracks a scroll offset and its velocity: drag() feeds both, glide() carries the offset on after
 * the drag, and clampTo() brings it back into range. Between clamps the offset may lie outside
 * that range.
 */
#include "engine/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>

namespace engine {

void ScrollRect::scrollToStart() {
    offset_ = {};
    velocity_ = {};
}

Vec2 ScrollRect::progress() const {
    return {range_.x > 0.f ? offset_.x / range_.x : 0.f, range_.y > 0.f ? offset_.y / range_.y : 0.f};
}

void ScrollRect::drag(Vec2 pointerDelta, float seconds) {
    dragging_ = true;
    // Dragging up shows what lies further down; dragging left shows what lies further right.
    const Vec2 step{horizontal ? -pointerDelta.x : 0.f, vertical ? pointerDelta.y : 0.f};
    offset_ += step;
    if (seconds > 0.f) {
        const Vec2 v = step / seconds;
        velocity_ = velocity_ * 0.5f + v * 0.5f;  // smoothed: one jittery frame must not fling the list
    }
}

void ScrollRect::endDrag() {
    dragging_ = false;
    if (!inertia) velocity_ = {};
}

void ScrollRect::glide(float seconds) {
    if (dragging_ || seconds <= 0.f) return;
    // Under one unit per second the glide ends, as the decay alone would only creep towards zero.
    if (velocity_.sqrLength() < 1.f) {
        velocity_ = {};
        return;
    }
    offset_ += velocity_ * seconds;
    // Raising the rate to the elapsed time makes the decay independent of frame length: two
    // half-second steps leave the same share as one full second.
    velocity_ = velocity_ * std::pow(decelerationRate, seconds);
}

void ScrollRect::clampTo(Vec2 range) {
    range_ = {std::max(0.f, range.x), std::max(0.f, range.y)};
    const Vec2 clamped{std::clamp(offset_.x, 0.f, range_.x), std::clamp(offset_.y, 0.f, range_.y)};
    // An axis stopped at its end loses its speed while the other glides on.
    if (clamped.x != offset_.x) velocity_.x = 0.f;
    if (clamped.y != offset_.y) velocity_.y = 0.f;
    offset_ = clamped;
}

void ScrollRect::onDisable() {
    dragging_ = false;
    velocity_ = {};
}

}  // namespace engine
