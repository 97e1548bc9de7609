#pragma once

#include <cmath>
#include <cstdint>

#include "engine/physics/Shape.h"

namespace engine::physics {

// How two shapes meet. `normal` points from the first shape towards the second; `depth` > 0 is the
// overlap along it, depth <= 0 means apart (for a circle in the pair, -depth is the gap; for two boxes
// it is the widest gap along a box axis, a lower bound of the true gap).
struct Manifold {
    Vec2 normal{1.f, 0.f};
    float depth = 0.f;
};

// Exact for circle-circle and circle-box; separating axes for box-box. `tieBreak` picks a normal, the
// same every run, when two centres coincide.
Manifold collide(const WorldShape& a, const WorldShape& b, uint32_t tieBreak);

// Two unturned boxes whose centres lie `d` apart (second minus first) and whose half extents add up
// to `halfSum`: the shallower axis parts them. Inline: the separation calls it in its inner loop.
inline Manifold alignedBoxes(Vec2 d, Vec2 halfSum) {
    float ox = halfSum.x - std::abs(d.x);
    float oy = halfSum.y - std::abs(d.y);
    Manifold m;
    if (ox <= oy) {
        m.normal = {d.x < 0.f ? -1.f : 1.f, 0.f};
        m.depth = ox;
    } else {
        m.normal = {0.f, d.y < 0.f ? -1.f : 1.f};
        m.depth = oy;
    }
    return m;
}

// True when the shapes touch or overlap.
bool overlaps(const WorldShape& a, const WorldShape& b);

// True when `a`, moving by `motion` from where it is (b standing still), touches `b` at any time of the
// move, its start and end included. Exact for translations.
bool sweptOverlaps(const WorldShape& a, Vec2 motion, const WorldShape& b);

struct CastResult {
    float distance = 0.f;  // along the direction to the first touch; 0 when the circle starts inside
    Vec2 point;            // where the circle first touches the shape
    Vec2 normal;           // the shape's surface normal there, pointing back at the circle
};

// A circle of `radius` moved from `origin` along unit `direction` for at most `maxDistance` (infinity
// for no limit) against `target`. A circle that starts touching the target hits at distance 0 with the
// normal opposite to the direction.
bool castCircle(Vec2 origin, float radius, Vec2 direction, float maxDistance, const WorldShape& target,
                CastResult& out);

}  // namespace engine::physics
