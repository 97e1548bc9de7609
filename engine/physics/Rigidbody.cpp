/*
 * Steers one physics body between steps and ties its registration in the current PhysicsWorld to
 * being enabled, with world_ telling whether it is registered.
 */
#include "engine/physics/Rigidbody.h"

#include <algorithm>

#include "engine/core/Entity.h"
#include "engine/core/Log.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

void Rigidbody::setBodyTypeName(const std::string& name) {
    if (name == "Static") {
        bodyType_ = BodyType::Static;
    } else if (name == "Kinematic") {
        bodyType_ = BodyType::Kinematic;
    } else if (name == "Dynamic") {
        bodyType_ = BodyType::Dynamic;
    } else {
        Log::error("刚体类型无效 == {}", name);
    }
}

void Rigidbody::addForce(Vec2 force, ForceMode mode) {
    if (bodyType_ != BodyType::Dynamic) return;
    if (mode == ForceMode::Impulse) {
        // An impulse of 6 on a mass of 2 adds 3 units per second; the mass floor keeps the
        // division finite.
        velocity_ += force * (1.f / effectiveMass());
    } else {
        force_ += force;
    }
}

float Rigidbody::effectiveMass() const {
    constexpr float kFloor = 1e-4f;
    if (!useAutoMass) return std::max(mass, kFloor);
    float m = world_ != nullptr ? world_->autoMassOf(*this) : 0.f;
    // No world or no area gives 1, not the floor: an impulse of 1 then adds 1 unit per second
    // instead of 10000.
    return m > 0.f ? std::max(m, kFloor) : 1.f;
}

void Rigidbody::setPosition(Vec2 world) {
    Vec3 p = entity().position();
    entity().setPosition({world.x, world.y, p.z});
}

void Rigidbody::onEnable() {
    if (PhysicsWorld* w = PhysicsWorld::current(); w != nullptr && world_ == nullptr) w->addBody(*this);
}

void Rigidbody::onDisable() {
    if (world_ != nullptr) world_->removeBody(*this);
}

Rigidbody::~Rigidbody() {
    // Covers a body destroyed while still registered.
    if (world_ != nullptr) world_->removeBody(*this, true);
}

}  // namespace engine
