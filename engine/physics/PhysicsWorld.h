#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "engine/core/FrameSystem.h"
#include "engine/physics/Bodies.h"
#include "engine/physics/BroadPhase.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Contacts.h"
#include "engine/physics/LayerMatrix.h"
#include "engine/physics/LiveSlots.h"
#include "engine/physics/Queries.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/Solver.h"

namespace engine {

struct PhysicsSettings {
    Vec2 gravity{0.f, -9.81f};
    float cellSize = 2.f;        // broad-phase cell of the finest level: about the size of a monster
    int positionIterations = 1;  // mass-weighted separation passes per step (pairs of unequal mass)
    int shockPasses = 1;         // inside-out sweeps after them, each body moved clear of those below
    float relaxation = 0.8f;     // part of an overlap removed per pass
    float linearSlop = 0.005f;   // overlap left between resting bodies so they stay in contact
    float maxCorrection = 0.2f;  // per pair in the mass-weighted passes
    float contactMargin = 0.3f;  // pairs are looked for this far out; the separation moves a body no farther
    float teleportDistance = 2.f;  // a move by code longer than this between steps is a jump, not swept
    // Solid pairs a dynamic body is pushed apart from a step by other dynamic bodies, at most; see
    // considerPair. Twice what a packed crowd has round each body.
    int maxCrowdPairsPerBody = 24;
};

struct PhysicsStats {
    size_t bodies = 0;
    size_t colliders = 0;
    size_t candidatePairs = 0;   // bounds overlapping in the broad phase, before the layer matrix
    size_t solverPairs = 0;      // solid pairs pushing each other
    size_t separatedBodies = 0;  // bodies of those pairs, the ones the separation works on
    size_t contacts = 0;         // reported contacts, triggers and collisions
};

// The physics of the current World, driven as a FrameSystem: fixedStep(dt) runs one step (read the
// entity transforms, integrate, find pairs, separate, write the transforms back, list the contacts);
// afterFixedStep() delivers the contact callbacks. Create one after the App and add it with addSystem;
// Rigidbody and Collider components register with the newest PhysicsWorld when they are enabled (those
// enabled before it exists are taken up when it is made).
//
// Motion is swept, so fast things do not pass through thin ones: the move of a body between two steps
// (by velocity, or by code if shorter than teleportDistance) is tested as a sweep for triggers, and a
// fast dynamic body is stopped where it first meets something solid. A body's first step after it is
// added, and longer jumps by code, are not swept.
//
// Queries (overlapCircle, overlapBox, circleCast) see the colliders as the last step (or
// syncTransforms) placed them, on the layers they had then; colliders added since are not found,
// removed ones never. Results come in
// a stable order: overlaps by collider registration slot, casts by distance then slot. Every list is
// cleared and refilled in the caller's buffer, so a reused buffer makes queries allocation-free.
//
// Determinism: everything runs in orders fixed by the inputs (slot order: bodies and colliders in the
// order they were added, slots reused last-freed first; or the order of cells on the ground), never in
// pointer or hash order, so the same inputs give the same results.
// Steps allocate nothing once the buffers have grown to the crowd's size.
class PhysicsWorld : public FrameSystem {
public:
    explicit PhysicsWorld(PhysicsSettings settings = {});
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // The newest living PhysicsWorld, or nullptr.
    static PhysicsWorld* current();

    PhysicsSettings& settings() { return settings_; }
    LayerMatrix& layers() { return layers_; }
    const LayerMatrix& layers() const { return layers_; }

    void fixedStep(float dt) override;
    void afterFixedStep() override;
    // Both, for tests and tools that drive the physics without an App loop.
    void step(float dt) {
        fixedStep(dt);
        afterFixedStep();
    }
    // Reads every transform and rebuilds the broad phase without moving anything or reporting contacts,
    // so that queries see what code has just placed.
    void syncTransforms();

    // Colliders touching the circle (or the box of full `size`, turned by `degrees`), on the layers of
    // `layerMask`. Returns how many were found.
    size_t overlapCircle(Vec2 center, float radius, uint32_t layerMask, std::vector<Collider*>& out,
                         bool includeTriggers = true);
    size_t overlapBox(Vec2 center, Vec2 size, float degrees, uint32_t layerMask, std::vector<Collider*>& out,
                      bool includeTriggers = true);
    // Colliders met by a circle moved from `origin` along `direction` for at most `maxDistance`
    // (kUnlimited: no limit). A zero direction or distance finds what the circle overlaps where it is.
    size_t circleCastAll(Vec2 origin, float radius, Vec2 direction, float maxDistance, uint32_t layerMask,
                         std::vector<CastHit>& out, bool includeTriggers = true);
    // The first of those, if any.
    bool circleCast(Vec2 origin, float radius, Vec2 direction, float maxDistance, uint32_t layerMask,
                    CastHit& hit, bool includeTriggers = true);

    PhysicsStats stats() const;
    // The contacts announced so far and still touching (for tests and debugging views).
    const std::vector<physics::Contact>& contacts() const { return contacts_.active(); }

private:
    friend class Rigidbody;
    friend class Collider;

    // Registration, called by the components.
    void addBody(Rigidbody& rb);
    // fromDestructor: the entity is being torn down, its tree must not be walked.
    void removeBody(Rigidbody& rb, bool fromDestructor = false);
    void addCollider(Collider& c);
    // notify false: the contacts end without callbacks (the component is being deleted).
    void removeCollider(Collider& c, bool notify = true);
    float autoMassOf(const Rigidbody& rb);
    physics::Aabb boundsOf(const Collider& c) const;
    Rigidbody* rigidbodyOf(const Collider& c) const;

    uint32_t newBody();
    void freeBody(uint32_t slot);
    void markSubtree(Entity& root);
    // The Rigidbody on the collider's own entity it belonged to when last registered, if that still is.
    Rigidbody* lastBodyOf(const Collider& c) const;
    void resolveBodies();
    void readBodies();
    void shapeColliders();
    void integrate(float dt);
    void placeCollider(physics::ColliderRecord& rec, physics::BodyRecord& body, bool forStep);
    void placeColliders(bool forStep);
    void placeSeparatedColliders();
    // placeColliders and the broad phase's rebuild in one pass over the colliders.
    void placeAndIndexColliders(bool forStep);
    struct PairKinds {
        uint64_t kind;
        uint64_t pairsWith;
    };
    PairKinds pairKindsOf(int layer, bool trigger) const;
    // The broad phase's kinds of the colliders a query on `layerMask` may find.
    static uint64_t queryKinds(uint32_t layerMask, bool includeTriggers);
    static constexpr int kTriggerKinds = 32;  // a trigger's kind is 1 << (kTriggerKinds + its layer)
    // Chooses the crowded trigger layers and works out every layer's kinds for this step.
    void planLayerKinds();
    void considerPair(uint32_t proxyA, uint32_t proxyB);
    void seekCrowdedTriggers(size_t& candidates);
    void findPairs();
    void stopTunnelling();
    void listContacts();
    void writeBack();
    void adoptScene();
    bool passesQuery(const physics::ColliderRecord& c, uint32_t layerMask, bool includeTriggers) const;
    size_t overlapShape(const physics::WorldShape& query, uint32_t layerMask, std::vector<Collider*>& out,
                        bool includeTriggers);

    PhysicsSettings settings_;
    LayerMatrix layers_;
    std::vector<physics::BodyRecord> bodies_;
    std::vector<uint32_t> freeBodies_;
    std::vector<physics::ColliderRecord> colliders_;
    std::vector<uint32_t> freeColliders_;
    physics::LiveSlots liveBodies_;
    physics::LiveSlots liveColliders_;
    std::vector<uint32_t> dirtyColliders_;  // slots whose body must be looked up again
    physics::BroadPhase broadPhase_;
    physics::Solver solver_;
    std::vector<uint16_t> crowdPairsOfBody_;  // per body slot: dynamic neighbours pushed this step
    std::vector<physics::SolverPair> solverPairs_;
    std::vector<physics::ColliderForm> forms_;  // per collider slot, as the broad phase placed it
    struct ReportPair {
        uint32_t a;
        uint32_t b;
        bool trigger;
    };
    std::vector<ReportPair> reportPairs_;
    // What pairing needs of each broad-phase proxy, packed so that the pair search stays in cache.
    struct ProxyInfo {
        uint32_t slot;
        uint32_t body;
        int16_t layer;
        BodyType type;
        bool trigger;
    };
    std::vector<ProxyInfo> proxyInfo_;
    // Colliders per layer as shaped this step, solid and trigger.
    std::array<uint32_t, Layers::kCount> solidsOnLayer_{};
    std::array<uint32_t, Layers::kCount> triggersOnLayer_{};
    // The triggers' kinds of layers crowded with triggers, which pair only when their partners look for
    // them, and the proxies of those partners, in proxy order.
    uint64_t crowdedTriggerKinds_ = 0;
    // Per solid (0) or trigger (1) collider and layer, this step: its kinds in the broad phase.
    struct LayerKinds {
        uint64_t kind = 0;
        uint64_t pairsWith = 0;
        bool queryOnly = false;  // on a crowded trigger layer
        bool seeks = false;      // reports with one
    };
    std::array<std::array<LayerKinds, Layers::kCount>, 2> layerKinds_{};
    std::vector<uint32_t> seekers_;
    physics::ContactTracker contacts_;
    std::vector<CastHit> castScratch_;
    std::vector<CastHit> firstScratch_;
    std::vector<uint32_t> querySlots_;
    std::vector<uint32_t> castSlots_;
    std::vector<uint32_t> order_;
    std::vector<Entity*> markStack_;
    physics::Aabb allBounds_{};  // of every proxy of the last build, for casts without a length limit
    float queryMargin_ = 0.f;    // how far bodies moved after the broad phase was built
    size_t candidatePairs_ = 0;
    bool broadPhaseValid_ = false;  // the broad phase's proxies match colliders_
    bool anyCcd_ = false;           // some body's move this step is checked for tunnelling
    PhysicsWorld* previous_ = nullptr;
};

}  // namespace engine
