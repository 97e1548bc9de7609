#pragma once

#include <vector>

#include "bench/physics/Horde.h"
#include "engine/app/App.h"
#include "engine/physics/PhysicsWorld.h"

namespace bench {

// The horde in our physics: one entity per member with a dynamic Rigidbody and a BoxCollider on the
// "Monster" layer, which pushes itself but reports nothing to itself, as in a battle.
class OurHorde {
public:
    explicit OurHorde(const Horde& horde);
    void step();
    // Solid pairs the last step pushed apart (or could have, being this close).
    size_t pairs() const { return physics_.stats().solverPairs; }

private:
    const Horde& horde_;
    engine::App app_;
    engine::PhysicsWorld physics_;
    std::vector<engine::Rigidbody*> bodies_;
};

}  // namespace bench
