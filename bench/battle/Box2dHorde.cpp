/*
 * Builds a gravity-free Box2D world of boxes on a spiral, then on each step points their
 * velocities at the origin, where the hero stands, before advancing the world.
 */
#include "bench/battle/Box2dHorde.h"

#include <box2d/box2d.h>

#include <cmath>

namespace bench {
namespace {

constexpr float kMonsterHalfSize = 0.6f;
constexpr float kMonsterSpeed = 2.f;

}  // namespace

Box2dHorde::Box2dHorde(int count) : world_(std::make_unique<b2World>(b2Vec2(0.f, 0.f))) {
    b2PolygonShape box;
    box.SetAsBox(kMonsterHalfSize, kMonsterHalfSize);
    b2FixtureDef fixture;
    fixture.shape = &box;
    fixture.density = 1.f;
    const float golden = 3.14159265f * (3.f - std::sqrt(5.f));
    bodies_.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        b2BodyDef def;
        def.type = b2_dynamicBody;
        def.fixedRotation = true;
        // The radius grows with the square root of the index, which keeps the density even: with
        // count 100, i = 0 lands at 50 * sqrt(0.005), about 3.5, and i = 99 at about 49.9.
        const float r = 50.f * std::sqrt((static_cast<float>(i) + 0.5f) / static_cast<float>(count));
        def.position.Set(r * std::cos(golden * static_cast<float>(i)),
                         r * std::sin(golden * static_cast<float>(i)));
        b2Body* body = world_->CreateBody(&def);
        body->CreateFixture(&fixture);
        bodies_.push_back(body);
    }
}

Box2dHorde::~Box2dHorde() = default;

void Box2dHorde::step(float dt) {
    for (b2Body* body : bodies_) {
        // Normalize returns the length from before scaling; a body within 0.01 of the origin is
        // stopped.
        b2Vec2 toHero = -body->GetPosition();
        const float length = toHero.Normalize();
        body->SetLinearVelocity(length > 0.01f ? kMonsterSpeed * toHero : b2Vec2(0.f, 0.f));
    }
    world_->Step(dt, 8, 3);
}

}  // namespace bench
