#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/physics/Shape.h"

namespace engine {

class PhysicsWorld;
class Rigidbody;

// A shape on an entity. It belongs to the nearest Rigidbody on its entity or an ancestor; without one
// it is a static collider of its own. Tag and layer are the entity's. A trigger reports overlaps
// (onTriggerEnter/Stay/Exit) and never pushes; a solid collider pushes and reports onCollision*, as the
// layer matrix allows.
//
// The fields are read at every fixed step, so a change (radius, size, offset, isTrigger) takes effect at
// the next one; enabling and disabling the component adds and removes it. Disabling it, deactivating
// its entity or destroying it ends its contacts at once, with the exit callbacks delivered then.
//
// Template fields: "isTrigger", "offset" (in the entity's local space), "density" (for useAutoMass).
class Collider : public Component {
public:
    bool isTrigger = false;
    Vec2 offset;
    float density = 1.f;

    physics::ShapeKind kind() const { return kind_; }
    // The shape in world space for an entity pose (centre of the entity, rotation in degrees, scale).
    // Not virtual: every step asks it of every collider, and a call through the table costs more than
    // the shape.
    physics::WorldShape worldShape(Vec2 center, float degrees, Vec2 scale) const;

    // The body this collider belongs to: the nearest enabled Rigidbody on its entity or an ancestor, or
    // nullptr for a static collider.
    Rigidbody* attachedRigidbody() const;
    // The world bounds of the shape as of the last step (or syncTransforms); empty before that.
    physics::Aabb bounds() const;
    bool registered() const { return slot_ >= 0; }

    ~Collider() override;
    void onEnable() override;
    void onDisable() override;

protected:
    explicit Collider(physics::ShapeKind kind) : kind_(kind) {}

private:
    friend class PhysicsWorld;
    physics::ShapeKind kind_;
    PhysicsWorld* world_ = nullptr;
    int slot_ = -1;  // collider slot in world_ while registered
    // The body it last belonged to when that was a Rigidbody on its own entity: a monster's collider
    // switched off and on again by range finds it again without a search through the components.
    const PhysicsWorld* bodyWorld_ = nullptr;
    uint32_t bodySlot_ = 0;
    uint32_t bodyGeneration_ = 0;
};

class CircleCollider final : public Collider {
public:
    CircleCollider() : Collider(physics::ShapeKind::Circle) {}

    float radius = 0.5f;  // scaled by the larger of the entity's |scale.x| and |scale.y|
};

class BoxCollider final : public Collider {
public:
    BoxCollider() : Collider(physics::ShapeKind::Box) {}

    Vec2 size{1.f, 1.f};  // full width and height, scaled by the entity's |scale|, turned with it
};

inline physics::WorldShape Collider::worldShape(Vec2 center, float degrees, Vec2 scale) const {
    if (kind_ == physics::ShapeKind::Circle) {
        const float s = std::max(std::abs(scale.x), std::abs(scale.y));
        return physics::makeCircle(center,
                                   std::max(0.f, static_cast<const CircleCollider&>(*this).radius) * s);
    }
    const Vec2 size = static_cast<const BoxCollider&>(*this).size;
    const Vec2 half{std::max(0.f, size.x) * 0.5f * std::abs(scale.x),
                    std::max(0.f, size.y) * 0.5f * std::abs(scale.y)};
    return physics::makeBox(center, half, degrees);
}

}  // namespace engine
