#pragma once

#include <optional>
#include <span>

#include "engine/core/Math.h"

namespace game {

// One frame's view of the hero's surroundings, everything relative to the hero.
struct SteeringView {
    std::span<const engine::Vec2> threats;  // monsters and their shots near the hero
    std::optional<engine::Vec2> goal;       // where the hero wants to go (a pickup, a box, a partner)
    engine::Vec2 wander{1.f, 0.f};          // the way to roam when there is no goal
    float caution = 1.f;                    // how much the threats count; less to push through a ring
};

// The joystick direction (a unit vector) that heads for the goal, or the wander direction, while
// keeping clear of threats: of that direction and kDirections evenly spread headings, the one that
// scores best, where a heading loses for every threat it points at, the more the nearer that threat is.
engine::Vec2 steerDirection(const SteeringView& view);

namespace steering {
inline constexpr int kDirections = 24;
inline constexpr float kThreatReach = 8.f;  // threats farther do not count
}  // namespace steering

}  // namespace game
