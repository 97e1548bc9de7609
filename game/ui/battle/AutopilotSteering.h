#pragma once

#include <optional>
#include <span>

#include "engine/core/Math.h"
#include "game/ui/battle/StrikeZone.h"

namespace game {

// One frame's view of the hero's surroundings, everything relative to the hero.
struct SteeringView {
    std::span<const engine::Vec2> threats;  // monsters and their shots near the hero
    std::span<const engine::Vec2> walls;    // points where the ground ends near the hero
    engine::Vec2 roomLow{-1e9f, -1e9f};     // the ground's corners: the hero goes no farther
    engine::Vec2 roomHigh{1e9f, 1e9f};
    std::optional<engine::Vec2> goal;  // where the hero wants to go (a pickup, a box, a partner)
    engine::Vec2 wander{1.f, 0.f};     // the way to roam when there is no goal
    float caution = 1.f;               // how much the threats count; less to push through a ring
    float heroSpeed = 10.f;            // units a second
    float crowdSpeed = 5.f;            // how fast the threats are taken to close in
    StrikeZone strike;                 // where the lash lands; none when the hero has no whip
    bool facingRight = true;           // the hero's facing before this frame's move
};

// The joystick direction (a unit vector) that heads for the goal, or the wander direction, while
// keeping clear of threats and walls and keeping the crowd where the lash lands: of that direction
// and kDirections evenly spread headings, the one that scores best. A heading loses for every threat
// that, closing in, comes within reach of where the hero will be a moment later, the more the nearer
// and the sooner; it wins for every threat the lash strikes from there.
engine::Vec2 steerDirection(const SteeringView& view);

namespace steering {
inline constexpr int kDirections = 24;
inline constexpr float kThreatReach = 10.f;  // threats farther do not count
inline constexpr float kWallReach = 12.f;    // nor do walls farther than this
}  // namespace steering

}  // namespace game
