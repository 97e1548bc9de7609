#pragma once

#include <vector>

#include "engine/core/Math.h"

namespace bench {

// A horde converging on one point, as monsters chase a hero standing still: the same start, shapes
// and drive for every engine measured.
struct Horde {
    static constexpr float kStep = 0.02f;     // the game's fixed step
    static constexpr float kSpeed = 5.f;      // about the fastest monster's chase, units per second
    static constexpr float kBoxSize = 1.f;    // a monster's box collider, full width and height
    static constexpr int kWarmUpSteps = 150;  // long enough for the horde to pile up on the point

    engine::Vec2 target;
    std::vector<engine::Vec2> starts;

    // `count` boxes on a jittered grid around the target, spaced a little apart.
    static Horde make(int count);
    // Where a member at `p` heads: towards the target at kSpeed, slowing into it.
    engine::Vec2 velocityAt(engine::Vec2 p) const;
};

}  // namespace bench
