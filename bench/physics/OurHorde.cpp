/*
 * Gives each start of the shared horde an entity with a collider and a rigid body, then sets every
 * velocity from velocityAt before stepping the physics directly, without running an App frame.
 */
#include "bench/physics/OurHorde.h"

#include "engine/core/Entity.h"
#include "engine/core/Layers.h"

namespace bench {

// Refers to the caller's horde, which must outlive this object.
OurHorde::OurHorde(const Horde& horde) : horde_(horde) {
    physics_.settings().gravity = {0.f, 0.f};
    int monster = engine::Layers::id("Monster");
    physics_.layers().setReporting(monster, monster, false);
    for (engine::Vec2 p : horde.starts) {
        engine::Entity* e = app_.world().createEntity("monster");
        e->setLayer(monster);
        e->setPosition(p);
        e->addComponent<engine::BoxCollider>().size = {Horde::kBoxSize, Horde::kBoxSize};
        auto& rb = e->addComponent<engine::Rigidbody>();
        rb.freezeRotation = true;
        bodies_.push_back(&rb);
    }
}

void OurHorde::step() {
    for (engine::Rigidbody* rb : bodies_)
        rb->setVelocity(horde_.velocityAt(rb->position()));
    physics_.step(Horde::kStep);
}

}  // namespace bench
