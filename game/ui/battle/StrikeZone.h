#pragma once

#include <span>

#include "engine/core/Math.h"

namespace game {

// Where the hero's lash lands, relative to the hero facing right: a band beside the hero from `near`
// to `far` along x, `halfHeight` either side of the hero's line. Aiming weapons find their targets
// themselves, so only the lash needs the hero to stand right.
struct StrikeZone {
    float near = 0.f;
    float far = 0.f;
    float halfHeight = 0.f;
    bool bothSides = false;  // a second lash strikes behind as well
    float dueIn = 0.f;       // seconds until the next lash

    bool any() const { return far > near; }
    // How many of `monsters` (relative to the hero, standing at `from`) the lash would strike facing
    // right (`facingRight`) or left.
    int struck(engine::Vec2 from, bool facingRight, std::span<const engine::Vec2> monsters) const;
};

// The lash band of the whip the hero owns (the evolved one if it has evolved) and when it next
// lashes; none without a whip.
StrikeZone strikeZoneOfOwnedWeapons();

}  // namespace game
