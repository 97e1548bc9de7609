/*
 * Gives physics tests a small world to build in, step and observe. Entities come from the make,
 * circle and box helpers, step advances the physics by a fixed time, and contact callbacks land in
 * one shared journal that count then searches. The free helpers bodyOf and at also serve tests
 * that do not derive from the fixture class.
 */
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "engine/app/App.h"
#include "engine/core/Entity.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace engine::physics_testing {

constexpr float kStep = 0.02f;

// Writes every contact callback it gets into a journal as "label.onTriggerEnter(otherName)".
class ContactLog : public Component {
public:
    // The journal is borrowed, not owned, and has to outlive any callback. Logs that share one
    // journal keep the order of callbacks across entities.
    ContactLog(std::vector<std::string>* journal, std::string label)
        : journal_(journal), label_(std::move(label)) {}

    void onTriggerEnter(Entity& other) override { note("onTriggerEnter", other); }
    void onTriggerStay(Entity& other) override { note("onTriggerStay", other); }
    void onTriggerExit(Entity& other) override { note("onTriggerExit", other); }
    void onCollisionEnter(Entity& other) override { note("onCollisionEnter", other); }
    void onCollisionStay(Entity& other) override { note("onCollisionStay", other); }
    void onCollisionExit(Entity& other) override { note("onCollisionExit", other); }

private:
    void note(std::string_view what, Entity& other) {
        journal_->push_back(label_ + "." + std::string(what) + "(" + other.name() + ")");
    }
    std::vector<std::string>* journal_;
    std::string label_;
};

// An App with a PhysicsWorld in its loop and no gravity (a top-down battle), and shorthands to make
// bodies.
class PhysicsTest : public ::testing::Test {
protected:
    PhysicsTest() {
        physics.settings().gravity = {0.f, 0.f};
        app.addSystem(&physics);
    }

    // Adds no collider, so a test can attach its own. A static entity gets no Rigidbody here
    // either, so bodyOf must not be used on it.
    Entity* make(std::string name, Vec2 at, BodyType type) {
        Entity* e = world.createEntity(std::move(name));
        e->setPosition(at);
        if (type != BodyType::Static) {
            auto& rb = e->addComponent<Rigidbody>();
            rb.setBodyType(type);
        }
        return e;
    }
    // A circle on its own entity; a static one has no Rigidbody at all.
    Entity* circle(std::string name, Vec2 at, float radius, BodyType type = BodyType::Dynamic,
                   bool trigger = false) {
        Entity* e = world.createEntity(std::move(name));
        e->setPosition(at);
        auto& c = e->addComponent<CircleCollider>();
        c.radius = radius;
        c.isTrigger = trigger;
        if (type != BodyType::Static) e->addComponent<Rigidbody>().setBodyType(type);
        return e;
    }
    Entity* box(std::string name, Vec2 at, Vec2 size, BodyType type = BodyType::Dynamic,
                bool trigger = false) {
        Entity* e = world.createEntity(std::move(name));
        e->setPosition(at);
        auto& c = e->addComponent<BoxCollider>();
        c.size = size;
        c.isTrigger = trigger;
        if (type != BodyType::Static) e->addComponent<Rigidbody>().setBodyType(type);
        return e;
    }
    ContactLog& log(Entity* e, std::string label) {
        return e->addComponent<ContactLog>(&journal, std::move(label));
    }
    // The label is the entity's name at the time of the call; renaming the entity later leaves it
    // as it was.
    ContactLog& log(Entity* e) { return log(e, e->name()); }

    // Steps the physics directly, not through the app's loop, so a test controls exactly how many
    // steps run.
    void step(int count = 1) {
        for (int i = 0; i < count; ++i)
            physics.step(kStep);
    }
    // Counts whole entries, not parts of them: "a.onTriggerEnter(b)" does not match
    // "a.onTriggerEnter(bc)".
    long count(std::string_view entry) const {
        long n = 0;
        for (const auto& j : journal)
            n += j == entry ? 1 : 0;
        return n;
    }

    App app;
    // Bound from app, so app must stay declared above it: members are initialised in declaration
    // order.
    World& world = app.world();
    PhysicsWorld physics;
    std::vector<std::string> journal;
};

// The entity must have a Rigidbody, since the pointer is dereferenced unchecked.
inline Rigidbody& bodyOf(Entity* e) {
    return *e->getComponent<Rigidbody>();
}
inline Vec2 at(Entity* e) {
    return e->position().xy();
}

}  // namespace engine::physics_testing
