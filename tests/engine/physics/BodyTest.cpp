/*
 * Checks how rigid bodies move entities: by velocity, damping, gravity, forces and mutual pushing,
 * and how a body relates to parents, child colliders and its own enabled state. The tests on the
 * shared fixture make entities, set values on their bodies, call step() and compare positions,
 * velocities or overlap queries with numbers worked out by hand. A step lasts 0.02 s, so step(10)
 * is 0.2 s and step(50) a full second. The last test builds its own worlds inside death tests,
 * since a bad setting ends the process.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "tests/engine/physics/PhysicsFixture.h"

namespace engine {
namespace {

using physics_testing::at;
using physics_testing::bodyOf;
using physics_testing::kStep;
using Bodies = physics_testing::PhysicsTest;

TEST_F(Bodies, VelocityMovesTheEntityAndCodeMovesTheBody) {
    Entity* e = circle("e", {1.f, 2.f}, 0.5f);
    bodyOf(e).setVelocity({2.f, -1.f});
    step(10);  // 0.2 s
    EXPECT_NEAR(at(e).x, 1.4f, 1e-4f);
    EXPECT_NEAR(at(e).y, 1.8f, 1e-4f);
    // Moved by code: the next step starts from there.
    e->setPosition(Vec2{-5.f, 0.f});
    step();
    // setPosition leaves the velocity alone, so the body goes on at 2 units a second: one step
    // takes it from -5 to -4.96.
    EXPECT_NEAR(at(e).x, -5.f + 2.f * kStep, 1e-4f);
    // And queries see it there.
    std::vector<Collider*> found;
    EXPECT_EQ(physics.overlapCircle(at(e), 0.1f, kAllLayers, found), 1u);
}

TEST_F(Bodies, AngularVelocityTurnsTheEntityUnlessFrozen) {
    Entity* e = box("e", {0.f, 0.f}, {2.f, 1.f});
    // With any damping left, the spin would fall short of the 90 degrees that one second at 90
    // degrees a second should give.
    bodyOf(e).angularDamping = 0.f;
    bodyOf(e).setAngularVelocity(90.f);
    step(50);
    EXPECT_NEAR(e->rotation(), 90.f, 1e-3f);
    bodyOf(e).freezeRotation = true;
    float before = e->rotation();
    step(5);
    EXPECT_FLOAT_EQ(e->rotation(), before);
    // Freezing clears the spin rather than hiding it, so none is left over to resume later.
    EXPECT_EQ(bodyOf(e).angularVelocity(), 0.f);
}

TEST_F(Bodies, LinearDampingSlowsABody) {
    Entity* e = circle("e", {0.f, 0.f}, 0.5f);
    bodyOf(e).linearDamping = 2.f;
    bodyOf(e).setVelocity({10.f, 0.f});
    step(50);
    // Damping divides the velocity by 1 + 0.02 * 2 = 1.04 in every step, which leaves about 1.41
    // of the 10 after 50 steps. The continuous formula, 10 * e^-2, gives about 1.35 and would fail
    // at this tolerance.
    EXPECT_NEAR(bodyOf(e).velocity().x, 10.f * std::pow(1.f / (1.f + kStep * 2.f), 50.f), 1e-3f);
}

TEST_F(Bodies, GravityActsByEachBodysScale) {
    physics.settings().gravity = {0.f, -10.f};
    struct Case {
        BodyType type;
        float scale;
        float velocityAfterOneSecond;
    };
    const Case cases[] = {
        {BodyType::Dynamic, 1.f, -10.f},
        {BodyType::Dynamic, 0.f, 0.f},
        {BodyType::Dynamic, 2.5f, -25.f},
        {BodyType::Kinematic, 1.f, 0.f},  // moves by its velocity only
    };
    std::vector<Entity*> made;
    for (const Case& c : cases) {
        // made.size() is the index of the case, so the circles stand 5 units apart and no contact
        // disturbs their velocities.
        Entity* e = circle("e", {static_cast<float>(made.size()) * 5.f, 0.f}, 0.5f, c.type);
        bodyOf(e).gravityScale = c.scale;
        made.push_back(e);
    }
    step(50);
    for (size_t i = 0; i < made.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(bodyOf(made[i]).velocity().y, cases[i].velocityAfterOneSecond, 1e-3f);
    }
}

TEST_F(Bodies, ImpulsesAndForcesActByMass) {
    struct Case {
        const char* what;
        float mass;
        bool autoMass;
        float density;
        Vec2 boxSize;
        // With autoMass the set mass is ignored and density times area counts: 3 * (2 * 1) = 6.
        // Otherwise the set mass counts, but not below 1e-4, which keeps the division by mass
        // finite.
        float expectedMass;
    };
    const Case cases[] = {
        {"set directly", 2.f, false, 1.f, {1.f, 1.f}, 2.f},
        {"from density x area", 1.f, true, 3.f, {2.f, 1.f}, 6.f},
        {"a floor keeps it positive", 0.f, false, 1.f, {1.f, 1.f}, 1e-4f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Entity* e = box("e", {0.f, 0.f}, c.boxSize);
        e->getComponent<BoxCollider>()->density = c.density;
        Rigidbody& rb = bodyOf(e);
        rb.mass = c.mass;
        rb.useAutoMass = c.autoMass;
        EXPECT_NEAR(rb.effectiveMass(), c.expectedMass, 1e-6f);
        rb.addForce({6.f, 0.f}, ForceMode::Impulse);
        // An impulse changes the velocity at once, without a step. The tolerance is 1% of the
        // expected speed because the speeds run from 1 (6 / 6) to 60000 (6 / 1e-4).
        EXPECT_NEAR(rb.velocity().x, 6.f / c.expectedMass, 1e-2f * 6.f / c.expectedMass);
        // The cases share the origin with the box made after the loop; left active, they would
        // push it when it is stepped.
        e->setActive(false);
    }
    // A force acts over one step.
    Entity* e = box("pushed", {0.f, 0.f}, {1.f, 1.f});
    bodyOf(e).mass = 2.f;
    bodyOf(e).addForce({100.f, 0.f});
    step();
    // Force over mass times the step: 100 / 2 * 0.02 = 1.
    EXPECT_NEAR(bodyOf(e).velocity().x, 100.f / 2.f * kStep, 1e-4f);
    step();
    EXPECT_NEAR(bodyOf(e).velocity().x, 1.f, 1e-4f);  // and is gone after it
    // Static and kinematic bodies take no impulse.
    Entity* k = box("k", {0.f, 9.f}, {1.f, 1.f}, BodyType::Kinematic);
    bodyOf(k).addForce({5.f, 0.f}, ForceMode::Impulse);
    EXPECT_EQ(bodyOf(k).velocity().x, 0.f);
}

TEST_F(Bodies, AKnockBackImpulseScalesWithTheMonstersMass) {
    Entity* light = box("light", {0.f, 0.f}, {1.f, 1.f});
    Entity* heavy = box("heavy", {0.f, 5.f}, {1.f, 1.f});
    bodyOf(heavy).mass = 5.f;
    for (Entity* e : {light, heavy})
        bodyOf(e).addForce(Vec2{5.f, 0.f}, ForceMode::Impulse);
    step(5);
    // The same impulse of 5 gives the light box a speed of 5 and the heavy one 1, so in 0.1 s they
    // cover 0.5 and 0.1. They start 5 apart in y and never touch.
    EXPECT_NEAR(at(light).x, 5.f * 5.f * kStep, 1e-3f);
    EXPECT_NEAR(at(heavy).x, 1.f * 5.f * kStep, 1e-3f);
}

TEST_F(Bodies, KinematicBodiesPushWithoutBeingPushed) {
    Entity* hero = circle("hero", {0.f, 0.f}, 0.5f, BodyType::Kinematic);
    // The radii add up to 1 and the centres are 0.6 apart, so the pair starts overlapped by 0.4.
    Entity* monster = circle("monster", {0.6f, 0.f}, 0.5f);
    bodyOf(hero).setVelocity({2.f, 0.f});
    step(10);
    // Exactly 2 * 0.2: the overlap with the monster has not slowed or shifted the hero.
    EXPECT_NEAR(at(hero).x, 0.4f, 1e-4f);
    EXPECT_GE(at(monster).x - at(hero).x, 1.f - 0.02f);
}

TEST_F(Bodies, HeavierBodiesGiveWayLess) {
    Entity* light = circle("light", {0.f, 0.f}, 0.5f);
    Entity* heavy = circle("heavy", {0.5f, 0.f}, 0.5f);
    bodyOf(heavy).mass = 9.f;
    step(5);
    EXPECT_GE(at(heavy).x - at(light).x, 1.f - 0.02f);
    // Both sides are distances moved from the start, the light circle to the left and the heavy
    // one to the right. Sharing the 0.5 overlap by inverse mass, 9 to 1, gives about 0.45 and
    // 0.05; asking for more than 4 to 1 leaves room for an unfinished separation.
    EXPECT_GT(-at(light).x, 4.f * (at(heavy).x - 0.5f));
}

TEST_F(Bodies, ABodyOnAChildFollowsItsParent) {
    Entity* rig = world.createEntity("hatchet");
    rig->setPosition(Vec2{10.f, 0.f});
    Entity* child = rig->createChild("rig");
    child->setLocalPosition({1.f, 0.f, 0.f});
    child->addComponent<CircleCollider>().radius = 0.3f;
    Rigidbody& rb = child->addComponent<Rigidbody>();
    rb.setVelocity({0.f, 5.f});
    step(10);
    EXPECT_NEAR(at(child).x, 11.f, 1e-4f);
    EXPECT_NEAR(at(child).y, 1.f, 1e-4f);
    // The parent is moved by code: the body goes with it, keeping what physics did to it.
    rig->setPosition(Vec2{-20.f, 3.f});
    // Stopped, so that the next position shows the parent's move alone: the local place is now (1,
    // 1), and (-20, 3) + (1, 1) = (-19, 4).
    rb.setVelocity({});
    step();
    EXPECT_NEAR(at(child).x, -19.f, 1e-4f);
    EXPECT_NEAR(at(child).y, 4.f, 1e-4f);
    std::vector<Collider*> found;
    EXPECT_EQ(physics.overlapCircle({-19.f, 4.f}, 0.1f, kAllLayers, found), 1u);
    // A turned parent turns the child's frame (local (1, 1) now lies at (-1, 1) from it); what the
    // step writes back stays in world terms.
    rig->setLocalRotation(90.f);
    rb.setVelocity({1.f, 0.f});
    step(10);
    // The turned offset puts the child at (-21, 4), and the velocity adds 0.2 along the world's x.
    // Taken in the parent's frame, it would have moved the child in y instead.
    EXPECT_NEAR(at(child).x, -21.f + 0.2f, 1e-3f);
    EXPECT_NEAR(at(child).y, 4.f, 1e-3f);
}

TEST_F(Bodies, CollidersOnChildrenMoveWithTheBodyAtTheirOffsets) {
    Entity* hero = make("hero", {0.f, 0.f}, BodyType::Kinematic);
    Entity* shield = hero->createChild("shield");
    shield->setLocalPosition({2.f, 0.f, 0.f});
    auto& c = shield->addComponent<CircleCollider>();
    c.radius = 0.5f;
    // The offset turns with the body just as the child's local position does, so both have to
    // enter the collider's place.
    c.offset = {0.f, 1.f};
    bodyOf(hero).setAngularVelocity(90.f);
    bodyOf(hero).angularDamping = 0.f;
    step(50);  // a quarter turn: the shield's centre goes from (2, 1) to (-1, 2)
    std::vector<Collider*> found;
    EXPECT_EQ(physics.overlapCircle({-1.f, 2.f}, 0.05f, kAllLayers, found), 1u);
    EXPECT_EQ(physics.overlapCircle({2.f, 1.f}, 0.05f, kAllLayers, found), 0u);
    EXPECT_EQ(c.attachedRigidbody(), &bodyOf(hero));
}

// A monster's collider is switched off and on by its distance to the hero, many a frame: switched on
// again it belongs to the body its entity has then, whatever happened to the one it had.
TEST_F(Bodies, AColliderSwitchedOffAndOnBelongsToTheBodyItHasThen) {
    struct Case {
        const char* what;
        // Runs while the collider is off, and may change the monster's body or the world around
        // it.
        void (*meanwhile)(World&, Rigidbody&);
        // Whether the monster's body is on when the collider comes back, and so whether the
        // collider should be found and the monster move.
        bool simulated;
    };
    const Case cases[] = {
        {"nothing changed", [](World&, Rigidbody&) {}, true},
        {"its body off and on",
         [](World&, Rigidbody& rb) {
             rb.setEnabled(false);
             rb.setEnabled(true);
         },
         true},
        {"its body off", [](World&, Rigidbody& rb) { rb.setEnabled(false); }, false},
        // The body's slot goes to another entity's body.
        {"its body off, another made",
         [](World& world, Rigidbody& rb) {
             // Switched off before the other body is made, so that its slot is free to be taken.
             rb.setEnabled(false);
             world.createEntity("other")->addComponent<Rigidbody>();
         },
         false},
    };
    for (const Case& c : cases) {
        Entity* monster = box(c.what, {10.f, 0.f}, {1.f, 1.f});
        Rigidbody& rb = bodyOf(monster);
        auto& collider = *monster->getComponent<BoxCollider>();
        // Steps once with the collider on, so that it has belonged to the body before it is
        // switched off.
        step();
        collider.setEnabled(false);
        step();
        c.meanwhile(world, rb);
        collider.setEnabled(true);
        rb.setVelocity({5.f, 0.f});
        step(10);
        std::vector<Collider*> found;
        // The count is tested first, so found[0] is read only when there is a result. Comparing
        // the pointer makes sure it is this monster's collider.
        const bool there =
            physics.overlapCircle(at(monster), 0.1f, kAllLayers, found) == 1 && found[0] == &collider;
        EXPECT_EQ(there, c.simulated) << c.what;
        EXPECT_EQ(collider.attachedRigidbody(), c.simulated ? &rb : nullptr) << c.what;
        // A body that is on moves 5 * 0.2 = 1 from x = 10; one that is off keeps its place despite
        // the velocity set on it.
        EXPECT_NEAR(at(monster).x, c.simulated ? 11.f : 10.f, 1e-4f) << c.what;
        monster->destroy();
        // destroy() takes effect here. The next case puts its monster on the same spot, where a
        // leftover one would push it and add to the query's count.
        world.endOfFrame();
        step();
    }
}

TEST(PhysicsSettingsCheck, SettingsOutOfRangeAreABugThatStopsTheProgram) {
#ifdef NDEBUG
    GTEST_SKIP() << "checks of our own invariants are compiled out of a release build";
#else
    // In this style the child process starts the test program afresh and runs this test up to the
    // death statement, instead of going on from a fork of a process that may have threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    struct Case {
        // Names the setting as the assertion's text does, since it is also part of the pattern
        // matched against the error output.
        const char* what;
        void (*spoil)(PhysicsSettings&);
    };
    const Case cases[] = {
        {"s.relaxation", [](PhysicsSettings& s) { s.relaxation = 1.5f; }},
        {"s.positionIterations", [](PhysicsSettings& s) { s.positionIterations = -1; }},
        {"s.teleportDistance", [](PhysicsSettings& s) { s.teleportDistance = 0.f; }},
        {"s.maxCorrection", [](PhysicsSettings& s) { s.maxCorrection = -0.1f; }},
        {"s.maxCrowdPairsPerBody", [](PhysicsSettings& s) { s.maxCrowdPairsPerBody = 0; }},
    };
    for (const Case& c : cases) {
        PhysicsSettings settings;
        // Spoils one field of otherwise default settings, so the assertion that fails can be
        // traced to it. The settings are only checked when the PhysicsWorld is constructed, inside
        // the child process.
        c.spoil(settings);
        EXPECT_DEATH(
            {
                World world;
                PhysicsWorld physics(settings);
            },
            std::string("assertion failed: ") + c.what)
            << c.what;
    }
    // Changed between steps: the next step stops.
    EXPECT_DEATH(
        {
            World world;
            PhysicsWorld physics;
            physics.settings().cellSize = 0.f;
            physics.fixedStep(0.02f);
        },
        "assertion failed: ");
#endif
}

}  // namespace
}  // namespace engine
