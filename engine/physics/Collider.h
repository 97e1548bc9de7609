#pragma once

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

    virtual physics::ShapeKind kind() const = 0;
    // The shape in world space for an entity pose (centre of the entity, rotation in degrees, scale).
    virtual physics::WorldShape worldShape(Vec2 center, float degrees, Vec2 scale) const = 0;

    // The body this collider belongs to: the nearest enabled Rigidbody on its entity or an ancestor, or
    // nullptr for a static collider.
    Rigidbody* attachedRigidbody() const;
    // The world bounds of the shape as of the last step (or syncTransforms); empty before that.
    physics::Aabb bounds() const;
    bool registered() const { return slot_ >= 0; }

    ~Collider() override;
    void onEnable() override;
    void onDisable() override;

private:
    friend class PhysicsWorld;
    PhysicsWorld* world_ = nullptr;
    int slot_ = -1;  // collider slot in world_ while registered
};

class CircleCollider : public Collider {
public:
    float radius = 0.5f;  // scaled by the larger of the entity's |scale.x| and |scale.y|

    physics::ShapeKind kind() const override { return physics::ShapeKind::Circle; }
    physics::WorldShape worldShape(Vec2 center, float degrees, Vec2 scale) const override;
};

class BoxCollider : public Collider {
public:
    Vec2 size{1.f, 1.f};  // full width and height, scaled by the entity's |scale|, turned with it

    physics::ShapeKind kind() const override { return physics::ShapeKind::Box; }
    physics::WorldShape worldShape(Vec2 center, float degrees, Vec2 scale) const override;
};

}  // namespace engine
