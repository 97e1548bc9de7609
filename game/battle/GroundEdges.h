#pragma once

#include "engine/core/Math.h"

namespace engine {
class BoxCollider;
class Entity;
}  // namespace engine

namespace game {

// Where the ground ends. It starts at cell (0, 0) and grows only along a strip, or not at all, so the
// shape (the map record's newg) fixes its edges: a horizontal strip has them above and below row 0, a
// vertical strip left and right of column 0, the single tile on every side; open ground has none.
class GroundEdges {
public:
    static GroundEdges of(int newg);

    bool bounded() const { return acrossRows_ || acrossColumns_; }
    // Ends on every side: the single tile.
    bool enclosed() const { return acrossRows_ && acrossColumns_; }
    // Moves `body` back onto the ground, so that its box (its centre, without one) stands on it.
    void keepOn(engine::Entity& body, const engine::BoxCollider* box) const;
    // The nearest point to `at` where a box of half size `half` stands wholly on the ground.
    engine::Vec3 clamp(engine::Vec3 at, engine::Vec2 half) const;

private:
    bool acrossRows_ = false;     // y is bounded
    bool acrossColumns_ = false;  // x is bounded
};

}  // namespace game
