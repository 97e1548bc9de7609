#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "engine/core/Assert.h"
#include "engine/core/Entity.h"
#include "engine/core/Headroom.h"
#include "engine/core/World.h"
#include "engine/physics/PairRoom.h"

namespace engine {

using namespace physics;

namespace {

// Trigger and reported pairs kept room for a step, per collider slot (as the contacts keep theirs).
constexpr size_t kReportPairsPerCollider = 2;

PhysicsWorld*& currentPhysics() {
    static PhysicsWorld* world = nullptr;
    return world;
}

struct Pose {
    Vec2 position;
    float z = 0.f;
    float rotation = 0.f;  // degrees
    Vec2 scale{1.f, 1.f};
};

// The entity's world pose; roots and the children of an unturned root (the pools' entities, the
// crowd) take the short way, by the same arithmetic as position() and rotation() (a turn of zero
// leaves the point as scaled), so that every float comes out the same.
Pose poseOf(const Entity& e) {
    const Entity* parent = e.parent();
    if (parent == nullptr) {
        Vec3 p = e.localPosition();
        return {{p.x, p.y}, p.z, e.localRotation(), e.localScale()};
    }
    if (parent->parent() == nullptr && parent->localRotation() == 0.f) {
        const Vec3 local = e.localPosition();
        const Vec3 at = parent->localPosition();
        const Vec2 by = parent->localScale();
        const Vec2 scale = e.localScale();
        return {{local.x * by.x + at.x, local.y * by.y + at.y},
                local.z + at.z,
                parent->localRotation() + e.localRotation(),
                {scale.x * by.x, scale.y * by.y}};
    }
    Vec3 p = e.position();
    Vec2 s = e.localScale();
    for (const Entity* a = e.parent(); a != nullptr; a = a->parent()) {
        s.x *= a->localScale().x;
        s.y *= a->localScale().y;
    }
    return {{p.x, p.y}, p.z, e.rotation(), s};
}

// A collider's offset is in its entity's local space.
Vec2 centerOf(const Entity& e, const Pose& pose, Vec2 offset) {
    if (offset.x == 0.f && offset.y == 0.f) return pose.position;
    if (e.parent() == nullptr) {
        Vec2 scaled{offset.x * pose.scale.x, offset.y * pose.scale.y};
        return pose.position + rotate(scaled, cosSin(pose.rotation));
    }
    return e.transformPoint(Vec3(offset)).xy();
}

constexpr float kMinMass = 1e-4f;

// Entities and components lie scattered on the heap, one cache miss each, and a pass over thousands of
// them would mostly wait for memory: each pass asks for the objects a few records ahead of the one it
// works on. Both of an object's first two lines, where the fields a step reads are.
template <typename Record, typename... Pointers>
inline void prefetchAhead(const std::vector<Record>& records, const std::vector<uint32_t>& slots, size_t i,
                          Pointers Record::*... fields) {
    constexpr size_t kAhead = 8;
    if (i + kAhead >= slots.size()) return;
    const Record& r = records[slots[i + kAhead]];
    for (const void* p : {static_cast<const void*>(r.*fields)...}) {
        __builtin_prefetch(p);
        __builtin_prefetch(static_cast<const char*>(p) + 64);
    }
}

// The settings are the program's own choice, never content: a value out of range is a bug.
void checkSettings(const PhysicsSettings& s) {
    HORDE_ASSERT(s.cellSize > 0.f && std::isfinite(s.cellSize));
    HORDE_ASSERT(s.positionIterations >= 0);
    HORDE_ASSERT(s.shockPasses >= 0);
    HORDE_ASSERT(s.relaxation > 0.f && s.relaxation <= 1.f);
    HORDE_ASSERT(s.linearSlop >= 0.f);
    HORDE_ASSERT(s.maxCorrection > 0.f);
    HORDE_ASSERT(s.contactMargin >= 0.f);
    HORDE_ASSERT(s.teleportDistance > 0.f);
    HORDE_ASSERT(s.maxCrowdPairsPerBody > 0 && s.maxCrowdPairsPerBody <= 0xffff);
    HORDE_ASSERT(std::isfinite(s.gravity.x) && std::isfinite(s.gravity.y));
}

}  // namespace

PhysicsWorld::PhysicsWorld(PhysicsSettings settings) : settings_(settings), broadPhase_(settings.cellSize) {
    checkSettings(settings_);
    previous_ = currentPhysics();
    currentPhysics() = this;
    adoptScene();
}

PhysicsWorld::~PhysicsWorld() {
    for (BodyRecord& b : bodies_) {
        if (b.alive && b.rigidbody != nullptr) {
            b.rigidbody->world_ = nullptr;
            b.rigidbody->slot_ = -1;
        }
    }
    for (ColliderRecord& c : colliders_) {
        if (c.alive) {
            c.collider->world_ = nullptr;
            c.collider->slot_ = -1;
        }
    }
    contacts_.reset();
    if (currentPhysics() == this) currentPhysics() = previous_;
}

PhysicsWorld* PhysicsWorld::current() {
    return currentPhysics();
}

void PhysicsWorld::adoptScene() {
    if (!World::exists()) return;
    std::vector<Entity*> stack;
    const auto& roots = World::current().roots();
    for (size_t r = roots.size(); r-- > 0;)
        stack.push_back(roots[r].get());
    while (!stack.empty()) {
        Entity* e = stack.back();
        stack.pop_back();
        if (!e->activeInHierarchy()) continue;
        for (const auto& c : e->components()) {
            if (!c->isActiveAndEnabled()) continue;
            if (auto* rb = dynamic_cast<Rigidbody*>(c.get()); rb != nullptr && rb->slot_ < 0) addBody(*rb);
            if (auto* col = dynamic_cast<Collider*>(c.get()); col != nullptr && col->slot_ < 0)
                addCollider(*col);
        }
        for (size_t k = e->childCount(); k-- > 0;)
            stack.push_back(e->child(k));
    }
}

// --- registration ----------------------------------------------------------------------------------

uint32_t PhysicsWorld::newBody() {
    uint32_t slot;
    if (!freeBodies_.empty()) {
        slot = freeBodies_.back();
        freeBodies_.pop_back();
    } else {
        slot = static_cast<uint32_t>(bodies_.size());
        bodies_.emplace_back();
    }
    BodyRecord& b = bodies_[slot];
    uint32_t generation = b.generation;
    b = BodyRecord{};
    b.generation = generation;
    b.alive = true;
    liveBodies_.add(slot);
    return slot;
}

void PhysicsWorld::freeBody(uint32_t slot) {
    HORDE_ASSERT(slot < bodies_.size());
    BodyRecord& b = bodies_[slot];
    HORDE_ASSERT(b.alive);  // freed twice
    b.alive = false;
    liveBodies_.remove(slot);
    b.entity = nullptr;
    b.rigidbody = nullptr;
    b.generation = b.generation + 1 == 0 ? 1 : b.generation + 1;
    freeBodies_.push_back(slot);
}

void PhysicsWorld::markSubtree(Entity& root) {
    std::vector<Entity*>& stack = markStack_;
    stack.clear();
    stack.push_back(&root);
    while (!stack.empty()) {
        Entity* e = stack.back();
        stack.pop_back();
        for (const auto& c : e->components()) {
            auto* col = dynamic_cast<Collider*>(c.get());
            if (col == nullptr || col->world_ != this) continue;
            ColliderRecord& rec = colliders_[col->slot_];
            if (!rec.needsBody) {
                rec.needsBody = true;
                dirtyColliders_.push_back(static_cast<uint32_t>(col->slot_));
            }
        }
        for (size_t k = e->childCount(); k-- > 0;)
            stack.push_back(e->child(k));
    }
}

void PhysicsWorld::addBody(Rigidbody& rb) {
    uint32_t slot = newBody();
    BodyRecord& b = bodies_[slot];
    b.entity = &rb.entity();
    b.ref = b.entity->ref();
    b.rigidbody = &rb;
    b.type = rb.bodyType();
    rb.world_ = this;
    rb.slot_ = static_cast<int>(slot);
    markSubtree(*b.entity);  // its colliders, and those below it, may now belong to it
}

void PhysicsWorld::removeBody(Rigidbody& rb, bool fromDestructor) {
    HORDE_ASSERT(rb.world_ == this && rb.slot_ >= 0);  // not one of ours, or removed twice
    uint32_t slot = static_cast<uint32_t>(rb.slot_);
    HORDE_ASSERT(slot < bodies_.size() && bodies_[slot].rigidbody == &rb);
    rb.world_ = nullptr;
    rb.slot_ = -1;
    // Its colliders go unsimulated until they find their body again at the next step (usually they are
    // being disabled with it).
    if (fromDestructor) {
        for (uint32_t i : liveColliders_.slots()) {
            ColliderRecord& rec = colliders_[i];
            if (rec.body != slot || rec.needsBody) continue;
            rec.needsBody = true;
            dirtyColliders_.push_back(i);
        }
    } else {
        markSubtree(rb.entity());
    }
    for (uint32_t i : dirtyColliders_) {
        ColliderRecord& rec = colliders_[i];
        if (rec.body == slot) rec.body = kNoIndex;
    }
    freeBody(slot);
}

void PhysicsWorld::addCollider(Collider& c) {
    uint32_t slot;
    if (!freeColliders_.empty()) {
        slot = freeColliders_.back();
        freeColliders_.pop_back();
    } else {
        slot = static_cast<uint32_t>(colliders_.size());
        colliders_.emplace_back();
    }
    ColliderRecord& rec = colliders_[slot];
    uint32_t generation = rec.generation;
    rec = ColliderRecord{};
    rec.generation = generation;
    rec.alive = true;
    liveColliders_.add(slot);
    rec.collider = &c;
    rec.entity = &c.entity();
    rec.ref = rec.entity->ref();
    rec.needsBody = true;
    dirtyColliders_.push_back(slot);
    c.world_ = this;
    c.slot_ = static_cast<int>(slot);
}

void PhysicsWorld::removeCollider(Collider& c, bool notify) {
    HORDE_ASSERT(c.world_ == this && c.slot_ >= 0);  // not one of ours, or removed twice
    uint32_t slot = static_cast<uint32_t>(c.slot_);
    HORDE_ASSERT(slot < colliders_.size() && colliders_[slot].alive && colliders_[slot].collider == &c);
    c.world_ = nullptr;
    c.slot_ = -1;
    ColliderRecord& rec = colliders_[slot];
    uint32_t generation = rec.generation;
    if (rec.ownBody != kNoIndex) freeBody(rec.ownBody);
    rec.alive = false;
    liveColliders_.remove(slot);
    rec.collider = nullptr;
    rec.entity = nullptr;
    rec.proxy = kNoIndex;
    rec.generation = generation + 1 == 0 ? 1 : generation + 1;
    freeColliders_.push_back(slot);
    // Last: the exits run game code, which may add and remove colliders.
    contacts_.removeCollider(slot, generation, notify);
}

Rigidbody* PhysicsWorld::lastBodyOf(const Collider& c) const {
    // Still registered (a removal raises the generation) and on the collider's own entity, it is still
    // the nearest: the search would find it first.
    if (c.bodyWorld_ != this || c.bodySlot_ >= bodies_.size()) return nullptr;
    const BodyRecord& b = bodies_[c.bodySlot_];
    if (!b.alive || b.generation != c.bodyGeneration_ || b.entity != &c.entity()) return nullptr;
    return b.rigidbody;
}

void PhysicsWorld::resolveBodies() {
    for (size_t k = 0; k < dirtyColliders_.size(); ++k) {
        uint32_t slot = dirtyColliders_[k];
        if (!colliders_[slot].alive || !colliders_[slot].needsBody) continue;
        Entity* own = colliders_[slot].entity;
        Collider& collider = *colliders_[slot].collider;
        Rigidbody* found = lastBodyOf(collider);
        for (Entity* e = own; e != nullptr && found == nullptr; e = e->parent())
            found = e->getComponent<Rigidbody>();
        uint32_t body = kNoIndex;
        uint32_t ownBody = colliders_[slot].ownBody;
        EntityRef bodyEntity;
        if (found != nullptr) {
            if (ownBody != kNoIndex) {
                freeBody(ownBody);
                ownBody = kNoIndex;
            }
            // A disabled Rigidbody takes its colliders out of the simulation.
            if (found->world_ == this && found->slot_ >= 0) {
                body = static_cast<uint32_t>(found->slot_);
                if (&found->entity() != own) bodyEntity = found->entity().ref();
            }
        } else {
            if (ownBody == kNoIndex) {
                ownBody = newBody();
                BodyRecord& b = bodies_[ownBody];
                b.entity = own;
                b.ref = own->ref();
                b.type = BodyType::Static;
            }
            body = ownBody;
        }
        const bool ownRigidbody =
            body != kNoIndex && bodies_[body].rigidbody != nullptr && bodies_[body].entity == own;
        collider.bodyWorld_ = ownRigidbody ? this : nullptr;
        collider.bodySlot_ = body;
        collider.bodyGeneration_ = ownRigidbody ? bodies_[body].generation : 0;
        ColliderRecord& rec = colliders_[slot];
        rec.needsBody = false;
        rec.body = body;
        rec.ownBody = ownBody;
        rec.bodyEntity = bodyEntity;
        rec.bodyGeneration = body != kNoIndex ? bodies_[body].generation : 0;
    }
    dirtyColliders_.clear();
}

float PhysicsWorld::autoMassOf(const Rigidbody& rb) {
    uint32_t slot = static_cast<uint32_t>(rb.slot_);
    if (!bodies_[slot].fresh) return bodies_[slot].autoMass;
    // Not stepped yet: weigh its colliders now.
    resolveBodies();
    float mass = 0.f;
    for (uint32_t i : liveColliders_.slots()) {
        const ColliderRecord& rec = colliders_[i];
        if (rec.body != slot) continue;
        Pose pose = poseOf(*rec.entity);
        mass +=
            rec.collider->density * rec.collider->worldShape(pose.position, pose.rotation, pose.scale).area();
    }
    return mass;
}

physics::Aabb PhysicsWorld::boundsOf(const Collider& c) const {
    const ColliderRecord& rec = colliders_[static_cast<size_t>(c.slot_)];
    return rec.hasShape ? rec.bounds : Aabb{};
}

Rigidbody* PhysicsWorld::rigidbodyOf(const Collider& c) const {
    const ColliderRecord& rec = colliders_[static_cast<size_t>(c.slot_)];
    if (rec.needsBody || rec.body == kNoIndex) return nullptr;
    return bodies_[rec.body].rigidbody;
}

// --- the step ----------------------------------------------------------------------------------------

void PhysicsWorld::readBodies() {
    const float jump2 = settings_.teleportDistance * settings_.teleportDistance;
    anyCcd_ = false;
    const std::vector<uint32_t>& live = liveBodies_.slots();
    for (size_t i = 0; i < live.size(); ++i) {
        prefetchAhead(bodies_, live, i, &BodyRecord::entity, &BodyRecord::rigidbody);
        BodyRecord& b = bodies_[live[i]];
        Pose pose = poseOf(*b.entity);
        b.position = pose.position;
        b.z = pose.z;
        b.rotation = pose.rotation;
        b.scale = pose.scale;
        b.startPosition = pose.position;
        b.startRotation = pose.rotation;
        if (b.rigidbody != nullptr) {
            const Rigidbody& rb = *b.rigidbody;
            b.type = rb.bodyType_;
            b.velocity = b.type == BodyType::Static ? Vec2{} : rb.velocity_;
            b.angularVelocity = b.type == BodyType::Static ? 0.f : rb.angularVelocity_;
        } else {
            b.type = BodyType::Static;
            b.velocity = {};
            b.angularVelocity = 0.f;
        }
        Vec2 moved = b.position - b.endPosition;
        b.sweepStart = b.fresh || moved.sqrLength() > jump2 ? b.position : b.endPosition;
        b.autoMass = 0.f;
        b.rotates = false;
        b.ccd = false;
        b.toi = 1.f;
    }
}

void PhysicsWorld::shapeColliders() {
    solidsOnLayer_.fill(0u);
    triggersOnLayer_.fill(0u);
    const std::vector<uint32_t>& live = liveColliders_.slots();
    for (size_t i = 0; i < live.size(); ++i) {
        prefetchAhead(colliders_, live, i, &ColliderRecord::collider, &ColliderRecord::entity);
        const uint32_t slot = live[i];
        ColliderRecord& rec = colliders_[slot];
        rec.proxy = kNoIndex;
        if (rec.needsBody || rec.body == kNoIndex) continue;
        BodyRecord& b = bodies_[rec.body];
        if (!b.alive || b.generation != rec.bodyGeneration) {
            // Its body went away under it (moved to another parent): look it up at the next step.
            rec.needsBody = true;
            rec.body = kNoIndex;
            dirtyColliders_.push_back(slot);
            continue;
        }
        const Collider& c = *rec.collider;
        Pose pose = rec.entity == b.entity ? Pose{b.startPosition, b.z, b.startRotation, b.scale}
                                           : poseOf(*rec.entity);
        Vec2 center = centerOf(*rec.entity, pose, c.offset);
        rec.shape = c.worldShape(center, pose.rotation, pose.scale);
        rec.scale = pose.scale;
        rec.offsetStart = center - b.startPosition;
        rec.offsetWorld = rec.offsetStart;
        rec.relRotation = pose.rotation - b.startRotation;
        rec.trigger = c.isTrigger;
        rec.layer = rec.entity->layer();
        rec.hasShape = true;
        if (rec.layer >= 0 && rec.layer < Layers::kCount)
            ++(rec.trigger ? triggersOnLayer_ : solidsOnLayer_)[rec.layer];
        b.autoMass += std::max(0.f, c.density) * rec.shape.area();
    }
}

void PhysicsWorld::integrate(float dt) {
    const Vec2 gravity = settings_.gravity;
    const std::vector<uint32_t>& live = liveBodies_.slots();
    for (size_t i = 0; i < live.size(); ++i) {
        prefetchAhead(bodies_, live, i, &BodyRecord::rigidbody);
        BodyRecord& b = bodies_[live[i]];
        if (b.type == BodyType::Static) {
            b.invMass = 0.f;
            b.solvedFrom = b.position;
            continue;
        }
        Rigidbody& rb = *b.rigidbody;
        if (b.type == BodyType::Dynamic) {
            float mass = rb.useAutoMass ? (b.autoMass > 0.f ? b.autoMass : 1.f) : rb.mass;
            b.invMass = 1.f / std::max(mass, kMinMass);
            Vec2 acceleration = gravity * rb.gravityScale + rb.force_ * b.invMass;
            b.velocity =
                (b.velocity + acceleration * dt) * (1.f / (1.f + dt * std::max(0.f, rb.linearDamping)));
            b.angularVelocity *= 1.f / (1.f + dt * std::max(0.f, rb.angularDamping));
        } else {
            b.invMass = 0.f;
        }
        rb.force_ = {};
        if (rb.freezeRotation) b.angularVelocity = 0.f;
        b.position += b.velocity * dt;
        if (b.angularVelocity != 0.f) {
            b.rotation += b.angularVelocity * dt;
            b.rotates = true;
        }
        // Where the separation finds it, unless the tunnelling check takes part of the move back.
        b.solvedFrom = b.position;
    }
}

inline __attribute__((always_inline)) void PhysicsWorld::placeCollider(ColliderRecord& rec, BodyRecord& b,
                                                                       bool forStep) {
    if (b.rotates) {
        rec.offsetWorld = rotate(rec.offsetStart, cosSin(b.rotation - b.startRotation));
        rec.shape =
            rec.collider->worldShape(b.position + rec.offsetWorld, b.rotation + rec.relRotation, rec.scale);
    } else {
        rec.shape.center = b.position + rec.offsetWorld;
    }
    rec.motion = forStep ? b.position - b.sweepStart : Vec2{};
    float core = 0.5f * rec.shape.coreRadius();
    float moved2 = rec.motion.sqrLength();
    rec.sweeping = moved2 > 1e-12f && moved2 > core * core;
    if (rec.sweeping && b.type == BodyType::Dynamic && !rec.trigger) {
        b.ccd = true;
        anyCcd_ = true;
    }
    rec.bounds = rec.shape.bounds();
}

void PhysicsWorld::placeColliders(bool forStep) {
    for (uint32_t slot : liveColliders_.slots()) {
        ColliderRecord& rec = colliders_[slot];
        if (!rec.hasShape || rec.needsBody || rec.body == kNoIndex) continue;
        placeCollider(rec, bodies_[rec.body], forStep);
    }
}

void PhysicsWorld::placeSeparatedColliders() {
    // The separation turns nothing and moves only bodies of solid pairs; a collider of a body it left
    // where it was is already placed there.
    for (uint32_t slot : liveColliders_.slots()) {
        ColliderRecord& rec = colliders_[slot];
        if (!rec.hasShape || rec.needsBody || rec.body == kNoIndex) continue;
        BodyRecord& b = bodies_[rec.body];
        if (b.position != b.solvedFrom) placeCollider(rec, b, true);
    }
}

// A proxy's kind for the broad phase: its layer, among the solid colliders' kinds or the triggers'. A
// solid one meets the solid layers its layer collides or reports with and the triggers of the layers it
// reports with; a trigger meets only what it reports with. Static bodies are the broad phase's fixed
// proxies. The pairs findPairs would throw away are then never looked for: the ground's tiles among
// themselves and the gems lying on them, the weapons' parts among themselves.
PhysicsWorld::PairKinds PhysicsWorld::pairKindsOf(int layer, bool trigger) const {
    if (layer < 0 || layer >= Layers::kCount) return {0, 0};
    static_assert(Layers::kCount <= kTriggerKinds);
    const uint64_t reports = layers_.reportMask(layer);
    if (trigger) return {uint64_t{1} << (kTriggerKinds + layer), reports | reports << kTriggerKinds};
    return {uint64_t{1} << layer, (layers_.collisionMask(layer) | reports) | reports << kTriggerKinds};
}

uint64_t PhysicsWorld::queryKinds(uint32_t layerMask, bool includeTriggers) {
    const uint64_t solid = layerMask;
    return includeTriggers ? solid | solid << kTriggerKinds : solid;
}

void PhysicsWorld::planLayerKinds() {
    // Far more triggers on a layer than colliders they report with (the gems strewn about, met by the
    // hero alone): the few look for the many, not the many each for the few. Two such layers never
    // report with each other, since each would have to outnumber the other many times over.
    constexpr uint32_t kCrowd = 64;
    constexpr uint32_t kOutnumbering = 8;
    crowdedTriggerKinds_ = 0;
    for (int layer = 0; layer < Layers::kCount; ++layer) {
        const uint32_t crowd = triggersOnLayer_[layer];
        if (crowd < kCrowd) continue;
        uint32_t partners = 0;
        for (uint32_t reports = layers_.reportMask(layer); reports != 0; reports &= reports - 1) {
            const int other = std::countr_zero(reports);
            partners += solidsOnLayer_[other] + triggersOnLayer_[other];
        }
        if (crowd <= kOutnumbering * partners) continue;
        crowdedTriggerKinds_ |= uint64_t{1} << (kTriggerKinds + layer);
    }
    // Every collider of a layer gets the same kinds: worked out once a step, not once a collider.
    for (int layer = 0; layer < Layers::kCount; ++layer) {
        for (int trigger = 0; trigger < 2; ++trigger) {
            const PairKinds kinds = pairKindsOf(layer, trigger != 0);
            LayerKinds& k = layerKinds_[trigger][layer];
            k.kind = kinds.kind;
            k.pairsWith = kinds.pairsWith & ~crowdedTriggerKinds_;
            k.queryOnly = (kinds.kind & crowdedTriggerKinds_) != 0;
            k.seeks = !k.queryOnly && (kinds.pairsWith & crowdedTriggerKinds_) != 0;
        }
    }
}

void PhysicsWorld::placeAndIndexColliders(bool forStep) {
    if (broadPhase_.cellSize() != settings_.cellSize) broadPhase_.setCellSize(settings_.cellSize);
    broadPhase_.clear();
    proxyInfo_.clear();
    seekers_.clear();
    planLayerKinds();
    forms_.resize(colliders_.size());
    const float margin = settings_.contactMargin;
    bool any = false;
    Aabb all{};
    for (uint32_t slot : liveColliders_.slots()) {
        ColliderRecord& rec = colliders_[slot];
        if (!rec.hasShape || rec.needsBody || rec.body == kNoIndex) continue;
        BodyRecord& b = bodies_[rec.body];
        placeCollider(rec, b, forStep);
        if (!rec.trigger) forms_[slot] = Solver::formOf(rec);  // the solver pushes only solid pairs
        Aabb box = rec.bounds;
        if (rec.sweeping) box = box.merged(box.shifted(neg(rec.motion)));
        box = box.fattened(margin);
        const bool onALayer = rec.layer >= 0 && rec.layer < Layers::kCount;
        const LayerKinds kinds = onALayer ? layerKinds_[rec.trigger ? 1 : 0][rec.layer] : LayerKinds{};
        if (kinds.queryOnly) {
            // Found by the colliders it reports with, see seekCrowdedTriggers.
            rec.proxy = broadPhase_.addQueryOnly(box, slot, kinds.kind);
        } else {
            if (kinds.seeks) seekers_.push_back(static_cast<uint32_t>(proxyInfo_.size()));
            rec.proxy = broadPhase_.add(box, slot, kinds.kind, kinds.pairsWith, b.type == BodyType::Static);
        }
        proxyInfo_.push_back({slot, rec.body, static_cast<int16_t>(rec.layer), b.type, rec.trigger});
        all = any ? all.merged(box) : box;
        any = true;
    }
    broadPhase_.finish();
    allBounds_ = all;
    broadPhaseValid_ = true;
}

// Inlined: it runs once per candidate pair, tens of thousands of times a step.
inline __attribute__((always_inline)) void PhysicsWorld::considerPair(uint32_t pa, uint32_t pb) {
    // The lower slot first, picked without a branch: which one found the pair is as good as random.
    const bool swap = proxyInfo_[pa].slot > proxyInfo_[pb].slot;
    const ProxyInfo* a = &proxyInfo_[swap ? pb : pa];
    const ProxyInfo* b = &proxyInfo_[swap ? pa : pb];
    if (a->body == b->body) return;
    if (a->type == BodyType::Static && b->type == BodyType::Static) return;
    if (a->trigger || b->trigger) {
        if (layers_.reports(a->layer, b->layer)) reportPairs_.push_back({a->slot, b->slot, true});
        return;
    }
    // Solid pairs: only a dynamic body is pushed, and only a pair with one reports touching.
    if (a->type != BodyType::Dynamic && b->type != BodyType::Dynamic) return;
    bool push = layers_.collides(a->layer, b->layer);
    bool report = layers_.reports(a->layer, b->layer);
    if (push) {
        // A body among more dynamic neighbours than fit round it is in a pile deeper than a step parts
        // (it moves at most the margin): the first it meets are parted now, the rest in later steps, so
        // that a pile costs what a crowd does. Pairs with what holds a pile up, and reported ones, stay.
        if (!report && a->type == BodyType::Dynamic && b->type == BodyType::Dynamic) {
            uint16_t& pushesA = crowdPairsOfBody_[a->body];
            uint16_t& pushesB = crowdPairsOfBody_[b->body];
            const int limit = settings_.maxCrowdPairsPerBody;
            if (pushesA >= limit || pushesB >= limit) return;
            ++pushesA;
            ++pushesB;
        }
        solverPairs_.push_back({a->slot, b->slot, a->body, b->body, report});
    } else if (report) {
        reportPairs_.push_back({a->slot, b->slot, false});
    }
}

void PhysicsWorld::seekCrowdedTriggers(size_t& candidates) {
    // Only trigger pairs come from here: their order does not matter, as the contacts are sorted.
    for (uint32_t seeker : seekers_) {
        const uint64_t wanted = pairKindsOf(proxyInfo_[seeker].layer, proxyInfo_[seeker].trigger).pairsWith &
                                crowdedTriggerKinds_;
        broadPhase_.query(
            broadPhase_.boundsOf(seeker),
            [&](uint32_t found) {
                ++candidates;
                considerPair(seeker, found);
            },
            wanted);
    }
}

void PhysicsWorld::findPairs() {
    assignWithHeadroom(crowdPairsOfBody_, bodies_.size(), uint16_t{0});
    solverPairs_.clear();
    reportPairs_.clear();
    reserveWithHeadroom(solverPairs_, bodies_.size() * kPairsPerBody);
    reserveWithHeadroom(reportPairs_, colliders_.size() * kReportPairsPerCollider);
    size_t candidates = 0;  // counted here rather than in the member, which every push_back could alias
    broadPhase_.forEachPair([ this, &candidates ](uint32_t pa, uint32_t pb) __attribute__((always_inline)) {
        ++candidates;
        considerPair(pa, pb);
    });
    seekCrowdedTriggers(candidates);
    candidatePairs_ = candidates;
}

void PhysicsWorld::stopTunnelling() {
    if (!anyCcd_) return;  // the usual step: nothing moves fast enough to pass through anything
    bool any = false;
    for (const SolverPair& p : solverPairs_) {
        for (int side = 0; side < 2; ++side) {
            BodyRecord& mover = bodies_[side == 0 ? p.bodyA : p.bodyB];
            if (!mover.ccd) continue;
            const ColliderRecord& own = colliders_[side == 0 ? p.colliderA : p.colliderB];
            const ColliderRecord& other = colliders_[side == 0 ? p.colliderB : p.colliderA];
            Vec2 rel = own.motion - other.motion;
            float len = rel.length();
            if (len < 1e-6f) continue;
            WorldShape otherStart = other.shape;
            otherStart.center -= other.motion;
            CastResult hit;
            // The largest circle inside the moving shape, from where the move began.
            if (!castCircle(own.shape.center - own.motion, own.shape.coreRadius(), rel / len, len, otherStart,
                            hit) ||
                hit.distance <= 0.f) {
                continue;
            }
            // Keep the move up to the first touch and a hair more, so that the contact is seen.
            float keep = std::min(1.f, (hit.distance + 2.f * settings_.linearSlop) / len);
            if (keep < mover.toi) {
                mover.toi = keep;
                any = true;
            }
        }
    }
    if (!any) return;
    for (uint32_t slot : liveBodies_.slots()) {
        BodyRecord& b = bodies_[slot];
        if (b.toi < 1.f) {
            b.position = b.sweepStart + (b.position - b.sweepStart) * b.toi;
            b.solvedFrom = b.position;
        }
    }
    placeColliders(true);
}

void PhysicsWorld::listContacts() {
    const float skin = 2.f * settings_.linearSlop;
    contacts_.beginStep();
    auto add = [this](uint32_t sa, uint32_t sb, ContactKind kind) {
        const ColliderRecord& a = colliders_[sa];
        const ColliderRecord& b = colliders_[sb];
        Contact c;
        c.key = static_cast<uint64_t>(sa) << 32 | sb;
        c.a = {sa, a.generation, a.ref, a.bodyEntity};
        c.b = {sb, b.generation, b.ref, b.bodyEntity};
        c.kind = kind;
        contacts_.add(c);
    };
    for (const SolverPair& p : solverPairs_) {
        if (p.report && solver_.touched(static_cast<size_t>(&p - solverPairs_.data())))
            add(p.colliderA, p.colliderB, ContactKind::Collision);
    }
    for (const ReportPair& p : reportPairs_) {
        const ColliderRecord& a = colliders_[p.a];
        const ColliderRecord& b = colliders_[p.b];
        bool touching;
        if (p.trigger) {
            if (a.sweeping || b.sweeping) {
                WorldShape aStart = a.shape;
                aStart.center -= a.motion;
                WorldShape bStart = b.shape;
                bStart.center -= b.motion;
                touching = sweptOverlaps(aStart, a.motion - b.motion, bStart);
            } else {
                touching = overlaps(a.shape, b.shape);
            }
        } else {
            touching = collide(a.shape, b.shape, 0).depth >= -skin;
        }
        if (touching) add(p.a, p.b, p.trigger ? ContactKind::Trigger : ContactKind::Collision);
    }
    contacts_.endStep();
}

void PhysicsWorld::writeBack() {
    float moved2 = 0.f;
    const std::vector<uint32_t>& live = liveBodies_.slots();
    for (size_t i = 0; i < live.size(); ++i) {
        prefetchAhead(bodies_, live, i, &BodyRecord::entity, &BodyRecord::rigidbody);
        BodyRecord& b = bodies_[live[i]];
        if (b.type != BodyType::Static) {
            bool turned = b.rotation != b.startRotation;
            if (b.position != b.startPosition || turned) {
                Entity& e = *b.entity;
                e.setPosition({b.position.x, b.position.y, b.z});
                if (turned) e.setLocalRotation(e.localRotation() + (b.rotation - b.startRotation));
                // What the entity holds now, so that only a later move by code reads as one.
                if (e.parent() != nullptr) b.position = e.position().xy();
            }
            b.rigidbody->velocity_ = b.velocity;
            b.rigidbody->angularVelocity_ = b.angularVelocity;
        }
        b.endPosition = b.position;
        b.fresh = false;
        moved2 = std::max(moved2, (b.position - b.solvedFrom).sqrLength());
    }
    // Queries look this much farther, since the broad phase was built before the separation moved bodies.
    queryMargin_ = std::sqrt(moved2);
}

void PhysicsWorld::fixedStep(float dt) {
    checkSettings(settings_);  // settings() hands them out for changing between steps
    HORDE_ASSERT(dt >= 0.f);
    resolveBodies();
    readBodies();
    shapeColliders();
    integrate(dt);
    placeAndIndexColliders(true);
    findPairs();
    stopTunnelling();
    SolverSettings solver{settings_.positionIterations, settings_.shockPasses, settings_.linearSlop,
                          settings_.maxCorrection,      settings_.relaxation,  settings_.contactMargin,
                          2.f * settings_.linearSlop};
    solver_.separate(solverPairs_, bodies_, colliders_, forms_, solver);
    placeSeparatedColliders();
    listContacts();
    writeBack();
}

void PhysicsWorld::afterFixedStep() {
    contacts_.deliver();
}

void PhysicsWorld::syncTransforms() {
    resolveBodies();
    readBodies();
    shapeColliders();
    placeAndIndexColliders(false);
    queryMargin_ = 0.f;
}

PhysicsStats PhysicsWorld::stats() const {
    PhysicsStats s;
    s.bodies = liveBodies_.size();
    s.colliders = liveColliders_.size();
    s.candidatePairs = candidatePairs_;
    s.solverPairs = solverPairs_.size();
    s.separatedBodies = solver_.bodyCount();
    s.contacts = contacts_.activeCount();
    return s;
}

}  // namespace engine
