/*
 * Puts a Box2D body at each start of the shared horde and steers all of them by its velocityAt
 * before every step.
 */
#include "bench/physics/Box2DHorde.h"

namespace bench {

// The horde is kept by reference, so it must outlive this object.
Box2DHorde::Box2DHorde(const Horde& horde, bool turning) : horde_(horde) {
    b2PolygonShape box;
    // SetAsBox takes half extents: a box size of 1 becomes 0.5.
    box.SetAsBox(0.5f * Horde::kBoxSize, 0.5f * Horde::kBoxSize);
    b2FixtureDef fixture;
    fixture.shape = &box;
    fixture.density = 1.f;
    fixture.friction = 0.f;
    for (engine::Vec2 p : horde.starts) {
        b2BodyDef def;
        def.type = b2_dynamicBody;
        def.position.Set(p.x, p.y);
        def.fixedRotation = !turning;
        b2Body* body = world_.CreateBody(&def);
        body->CreateFixture(&fixture);
        bodies_.push_back(body);
    }
}

void Box2DHorde::step() {
    for (b2Body* body : bodies_) {
        b2Vec2 p = body->GetPosition();
        engine::Vec2 v = horde_.velocityAt({p.x, p.y});
        body->SetLinearVelocity(b2Vec2(v.x, v.y));
    }
    world_.Step(Horde::kStep, 8, 3);
}

}  // namespace bench
