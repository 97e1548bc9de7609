#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Entity.h"
#include "engine/core/Math.h"

namespace engine {

class PhysicsWorld;

// Static bodies never move by physics; kinematic bodies move by their velocity only and push without
// being pushed; dynamic bodies feel gravity, forces, impulses and the separation from what they touch.
enum class BodyType { Static, Kinematic, Dynamic };

enum class ForceMode {
    Force,    // applied over the next fixed step (units: mass x units / s^2)
    Impulse,  // changes the velocity at once by impulse / mass
};

// The physics body of an entity. The entity's transform is the body's pose, both ways: code that moves
// the entity (or one of its parents) moves the body at the next step, and what the step integrates is
// written back to the entity. Colliders on this entity and on its descendants (down to the next
// Rigidbody) belong to this body.
//
// Template fields: "bodyType" ("Static", "Kinematic" or "Dynamic"), "mass", "useAutoMass" (mass from
// the colliders' density x area), "linearDamping", "angularDamping", "gravityScale", "freezeRotation".
// Velocities are in units per second and degrees per second.
class Rigidbody : public Component {
public:
    float mass = 1.f;
    bool useAutoMass = false;
    float linearDamping = 0.f;
    float angularDamping = 0.05f;
    float gravityScale = 1.f;
    bool freezeRotation = false;

    BodyType bodyType() const { return bodyType_; }
    void setBodyType(BodyType type) { bodyType_ = type; }
    // "Static", "Kinematic" or "Dynamic"; anything else is logged and leaves the type as it is.
    void setBodyTypeName(const std::string& name);

    Vec2 velocity() const { return velocity_; }
    void setVelocity(Vec2 v) { velocity_ = v; }
    float angularVelocity() const { return angularVelocity_; }
    void setAngularVelocity(float degreesPerSecond) { angularVelocity_ = degreesPerSecond; }
    // Dynamic bodies only; kinematic and static bodies ignore forces.
    void addForce(Vec2 force, ForceMode mode = ForceMode::Force);

    // The mass the physics uses: `mass`, or with useAutoMass the colliders' density x area (1 while the
    // body has no collider). Never below a small positive floor.
    float effectiveMass() const;
    // The entity's world position on the ground plane. Inline: monsters ask it every frame.
    Vec2 position() const { return entity().position().xy(); }
    // Moves the entity (and so the body) to a world position at once, keeping its z.
    void setPosition(Vec2 world);

    ~Rigidbody() override;
    void onEnable() override;
    void onDisable() override;

private:
    friend class PhysicsWorld;
    BodyType bodyType_ = BodyType::Dynamic;
    Vec2 velocity_;
    float angularVelocity_ = 0.f;
    Vec2 force_;  // accumulated ForceMode::Force, cleared by the step
    PhysicsWorld* world_ = nullptr;
    int slot_ = -1;  // body slot in world_ while registered
};

}  // namespace engine
