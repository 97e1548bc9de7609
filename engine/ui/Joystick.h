#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/Listeners.h"
#include "engine/ui/RectTransform.h"

namespace engine {

// An on-screen stick, found by its entity's name. A press inside its screen area (fractions of the
// screen, y up; the whole screen unless confined) takes hold of it; with `followPress` the stick
// first jumps to the press. Dragging sets the two axes (each -1 to 1, the length at most 1) and
// moves the child `handle` (resting at the stick's centre) with the finger. Move-start fires when the value
// first leaves zero, move-end when it returns to zero (release, or the fallback let go). While no pointer
// holds it, the keyboard (WASD and the arrows, when `keyboard` is set) or a gamepad stick (`gamepadStick` 0
// left, 1 right, -1 none) drives it instead.
class Joystick : public Component {
public:
    float radius = 120.f;  // canvas units of travel for a full deflection
    float deadZone = 0.1f;
    std::string handle = "handle";
    Vec2 areaMin{0.f, 0.f};
    Vec2 areaMax{1.f, 1.f};
    bool followPress = true;
    bool keyboard = false;
    int gamepadStick = -1;

    // The joystick on the entity of that name in the current scene, active or not; nullptr when
    // there is none.
    static Joystick* find(std::string_view name);

    Vec2 value() const { return value_; }
    float axisX() const { return value_.x; }
    float axisY() const { return value_.y; }
    bool moving() const { return moving_; }
    // Confines where a press may take hold, in screen fractions (the left half: {0, 0}, {0.5, 1}).
    void setArea(Vec2 min, Vec2 max);
    bool areaContains(Vec2 screenFraction) const;

    Listeners<> onMoveStart;
    Listeners<> onMoveEnd;

    // Input layer. `rect` is the stick's rect and `unitsPerLocal` the canvas units per unit of its
    // parent's space, both from this frame's layout.
    bool held() const { return heldBy_ != kNoPointer; }
    std::int64_t heldBy() const { return heldBy_; }
    void press(std::int64_t pointerId, Vec2 point, const UiRect& rect, Vec2 unitsPerLocal);
    void drag(Vec2 point);
    void release();
    // The keyboard or stick value of this frame, used while no pointer holds the stick.
    void fallback(Vec2 v);

    void onDisable() override;

private:
    static constexpr std::int64_t kNoPointer = INT64_MIN;
    void setValue(Vec2 raw);
    void placeHandle(Vec2 raw);

    Vec2 value_;
    bool moving_ = false;
    std::int64_t heldBy_ = kNoPointer;
    Vec2 centre_;  // canvas units
    Vec3 homePosition_;
    bool moved_ = false;
    float unitsPerLocal_ = 1.f;
};

}  // namespace engine
