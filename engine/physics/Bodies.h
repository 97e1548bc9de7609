#pragma once

#include <cstdint>

#include "engine/core/EntityRef.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/Shape.h"

namespace engine {
class Entity;
class Collider;
}  // namespace engine

namespace engine::physics {

constexpr uint32_t kNoIndex = 0xffffffffu;

// The physics side of one body, kept in PhysicsWorld's slot array. A slot is reused after removal with
// its generation raised, so a stale index is recognised.
struct BodyRecord {
    Entity* entity = nullptr;  // whose transform is the pose
    EntityRef ref;
    Rigidbody* rigidbody = nullptr;  // nullptr: the implicit static body of a collider without one
    uint32_t generation = 1;
    bool alive = false;
    bool fresh = true;     // not stepped since it was added: its motion is not swept
    bool rotates = false;  // its rotation changes during this step
    bool ccd = false;      // dynamic and fast this step: its move is checked for tunnelling
    BodyType type = BodyType::Static;
    float invMass = 0.f;
    float autoMass = 0.f;  // density x area of its colliders, as of the last collider pass
    Vec2 position;         // world, during a step the current value
    float rotation = 0.f;  // world, degrees
    float z = 0.f;         // the entity's world z, kept as it is
    Vec2 scale{1.f, 1.f};  // the entity's world scale
    Vec2 startPosition;    // read from the entity at the start of the step
    float startRotation = 0.f;
    Vec2 sweepStart;   // where this step's swept motion begins
    Vec2 solvedFrom;   // where the separation found it
    Vec2 endPosition;  // what the last step left on the entity
    Vec2 velocity;
    float angularVelocity = 0.f;
    float toi = 1.f;  // fraction of the step's move kept by the tunnelling check
};

// The physics side of one collider.
struct ColliderRecord {
    Collider* collider = nullptr;
    Entity* entity = nullptr;
    EntityRef ref;
    EntityRef bodyEntity;  // the Rigidbody's entity when it is an ancestor's; also told of contacts
    uint32_t generation = 1;
    bool alive = false;
    bool hasShape = false;  // its shape has been computed since it was added
    bool needsBody = true;  // which body it belongs to must be looked up again
    bool trigger = false;
    bool sweeping = false;  // its motion this step is long enough to be tested as a sweep
    int layer = 0;
    uint32_t body = kNoIndex;     // the body it moves with, kNoIndex while not simulated
    uint32_t ownBody = kNoIndex;  // its implicit static body, when no Rigidbody owns it
    uint32_t bodyGeneration = 0;  // of `body` when it was looked up
    WorldShape shape;             // at the body's current pose
    Vec2 scale{1.f, 1.f};         // the entity's world scale, for reshaping a turning body's collider
    Vec2 offsetStart;             // shape centre minus body position, world axes, at the step's start
    Vec2 offsetWorld;             // the same at the body's current rotation
    float relRotation = 0.f;      // shape rotation minus body rotation
    Vec2 motion;                  // shape centre now minus at the sweep start
    Aabb bounds;                  // of `shape`
    uint32_t proxy = kNoIndex;
};

}  // namespace engine::physics
