/*
 * Ties a collider to a PhysicsWorld as it is enabled, disabled and destroyed, and asks that world
 * for its body and bounds.
 */
#include "engine/physics/Collider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Entity.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

using namespace physics;

Rigidbody* Collider::attachedRigidbody() const {
    if (world_ != nullptr) {
        // A null answer is not final: the walk up the entities below still runs.
        if (Rigidbody* rb = world_->rigidbodyOf(*this)) return rb;
    }
    for (Entity* e = &entity(); e != nullptr; e = e->parent()) {
        if (auto* rb = e->getComponent<Rigidbody>()) return rb->isActiveAndEnabled() ? rb : nullptr;
    }
    return nullptr;
}

Aabb Collider::bounds() const {
    return world_ != nullptr ? world_->boundsOf(*this) : Aabb{};
}

void Collider::onEnable() {
    // The world_ check keeps a collider that already has a world from being added again.
    if (PhysicsWorld* w = PhysicsWorld::current(); w != nullptr && world_ == nullptr) w->addCollider(*this);
}

void Collider::onDisable() {
    if (world_ != nullptr) world_->removeCollider(*this);
}

Collider::~Collider() {
    // Only reached registered when deleted without being disabled first: no callbacks then.
    if (world_ != nullptr) world_->removeCollider(*this, false);
}

}  // namespace engine
