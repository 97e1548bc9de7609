#pragma once

#include <box2d/box2d.h>

#include <vector>

#include "bench/physics/Horde.h"

namespace bench {

// The same horde in Box2D 2.4: dynamic boxes, no gravity, the usual 8 velocity and 3 position
// iterations. `turning`: contacts turn the boxes, as Box2D bodies do unless told not to; otherwise their
// rotation is fixed, as ours (whose contacts never turn a body).
class Box2DHorde {
public:
    Box2DHorde(const Horde& horde, bool turning);
    void step();
    // Contacts of the last step (their bounds overlap).
    size_t pairs() const { return static_cast<size_t>(world_.GetContactCount()); }

private:
    const Horde& horde_;
    b2World world_{b2Vec2(0.f, 0.f)};
    std::vector<b2Body*> bodies_;
};

}  // namespace bench
