#pragma once

#include <cstdint>
#include <vector>

#include "engine/physics/Bodies.h"
#include "engine/physics/NarrowPhase.h"

namespace engine::physics {

// Two solid colliders that push each other this step.
struct SolverPair {
    uint32_t colliderA;
    uint32_t colliderB;
    uint32_t bodyA;
    uint32_t bodyB;
    float shareA;  // the part of a correction that moves body A (by inverse mass; 0 for a non-dynamic A)
    float shareB;
    uint32_t tieBreak;
    bool report;   // the layer matrix wants its contacts reported
    bool touched;  // overlapped before the separation
};

struct SolverSettings {
    int iterations = 4;  // passes in all, the last `shockPasses` of them with shock propagation
    int shockPasses = 1;
    float slop = 0.005f;         // overlap left in place, so that resting bodies stay in contact
    float maxCorrection = 0.2f;  // per pair and pass, so that bodies spawned inside each other ease out
    float relaxation = 0.8f;     // part of the remaining overlap removed per mass-weighted pass
};

// Position-based separation of the solid pairs of a step.
//
// Why not plain Gauss-Seidel: a horde pressing on one point is a pile dozens of bodies deep, and a few
// mass-weighted passes move a correction only a few bodies along, so the middle of the pile would stay
// squeezed into itself. The separation therefore orders the pairs by their distance, in contacts, from
// what holds the pile up: static and kinematic bodies, or, for a crowd touching none, its body nearest
// its middle. The first passes push by mass in that order; the last passes use shock propagation
// (Guendelman et al. 2003): of two bodies at different depths the inner one counts as immovable, so one
// sweep from the inside out leaves every body clear of the ones below it. No impulses are stored, so a
// pile settles instead of building up energy; contacts do not turn bodies.
class Solver {
public:
    void separate(std::vector<SolverPair>& pairs, std::vector<BodyRecord>& bodies,
                  const std::vector<ColliderRecord>& colliders, const SolverSettings& settings);

    // After separation: removes the part of each touching pair's relative velocity that drives them
    // into each other (no bounce, no friction), so that a body resting on another under gravity does
    // not gather speed it cannot use. Pairs touching only now are marked touched.
    void removeApproachVelocity(std::vector<SolverPair>& pairs, std::vector<BodyRecord>& bodies,
                                const std::vector<ColliderRecord>& colliders, float skin);

private:
    void assignDepths(const std::vector<SolverPair>& pairs, const std::vector<BodyRecord>& bodies);
    void spread(uint32_t root);

    std::vector<uint32_t> depth_;   // per body slot, kUnset when not in any pair
    std::vector<uint32_t> degree_;  // per body slot: offsets into links_ once built
    std::vector<uint32_t> links_;   // neighbours of each body, by slot order of the pairs
    std::vector<uint32_t> queue_;
    std::vector<uint32_t> members_;
    std::vector<uint32_t> order_;  // pair indices, shallowest first
    std::vector<uint32_t> counts_;
};

// The collider's shape at its body's current position.
inline WorldShape placedShape(const ColliderRecord& c, const BodyRecord& b) {
    WorldShape s = c.shape;
    s.center = b.position + c.offsetWorld;
    return s;
}

}  // namespace engine::physics
