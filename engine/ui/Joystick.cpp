/*
 * Turns a pointer's drag, or a fallback vector while no pointer holds the stick, into a value of
 * length at most 1. press() records the pointer, centre and home position that later drag() and
 * release() calls rely on. Both sources end in placeHandle() and setValue(), which fires an event
 * only when the value changes between zero and non-zero.
 */
#include "engine/ui/Joystick.h"

#include <algorithm>

#include "engine/core/Entity.h"
#include "engine/core/World.h"

namespace engine {

Joystick* Joystick::find(std::string_view name) {
    if (!World::exists()) return nullptr;
    Entity* e = World::current().find(name);
    return e ? e->getComponent<Joystick>() : nullptr;
}

void Joystick::setArea(Vec2 min, Vec2 max) {
    areaMin = min;
    areaMax = max;
}

bool Joystick::areaContains(Vec2 f) const {
    return f.x >= areaMin.x && f.x <= areaMax.x && f.y >= areaMin.y && f.y <= areaMax.y;
}

void Joystick::press(std::int64_t pointerId, Vec2 point, const UiRect& rect, Vec2 unitsPerLocal) {
    heldBy_ = pointerId;
    // Kept above zero because positions are divided by it; the x scale serves both axes.
    unitsPerLocal_ = std::max(1e-4f, unitsPerLocal.x);
    centre_ = rect.center();
    homePosition_ = entity().localPosition();
    moved_ = false;
    if (followPress) {
        // Canvas units become parent units: a press 50 units to the right at 2 units per local
        // moves the stick by 25.
        const Vec2 shift = (point - centre_) / unitsPerLocal_;
        entity().setLocalPosition(homePosition_ + Vec3(shift));
        centre_ = point;
        moved_ = true;
    }
    drag(point);
}

void Joystick::drag(Vec2 point) {
    if (!held()) return;
    const float travel = std::max(1.f, radius);
    Vec2 raw = (point - centre_) / travel;
    if (raw.length() > 1.f) raw = raw.normalized();
    placeHandle(raw);
    setValue(raw);
}

void Joystick::release() {
    if (!held()) return;
    heldBy_ = kNoPointer;
    if (moved_) entity().setLocalPosition(homePosition_);
    moved_ = false;
    placeHandle({});
    setValue({});
}

void Joystick::fallback(Vec2 v) {
    if (held()) return;
    Vec2 raw = v;
    if (raw.length() > 1.f) raw = raw.normalized();
    placeHandle(raw);
    setValue(raw);
}

void Joystick::setValue(Vec2 raw) {
    // The knob follows the raw vector even inside the dead zone. Beyond it the value isn't
    // rescaled: with a dead zone of 0.1, 0.05 gives zero and 0.2 stays 0.2.
    value_ = raw.length() < deadZone ? Vec2{} : raw;
    const bool nowMoving = value_.x != 0.f || value_.y != 0.f;
    if (nowMoving == moving_) return;
    moving_ = nowMoving;
    if (moving_) {
        onMoveStart.invoke();
    } else {
        onMoveEnd.invoke();
    }
}

void Joystick::placeHandle(Vec2 raw) {
    if (Entity* knob = entity().find(handle)) {
        const Vec2 at = raw * (std::max(1.f, radius) / unitsPerLocal_);
        knob->setLocalPosition({at.x, at.y, knob->localPosition().z});
    }
}

void Joystick::onDisable() {
    release();
    // release() returns early when no pointer holds the stick, so a value left by fallback() is
    // zeroed here.
    setValue({});
}

}  // namespace engine
