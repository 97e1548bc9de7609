#pragma once

#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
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
    bool report;  // the layer matrix wants its contacts reported
};

// What the separation needs of a collider, taken when it is placed for the step.
struct ColliderForm {
    enum class Kind : uint8_t { Circles, AlignedBoxes, General };
    Vec2 offset;  // the shape's centre from its body's position
    Vec2 extent;  // circles: (radius, 0); boxes: the half extents
    Kind kind;    // Circles, AlignedBoxes or General (a turned box)
};

struct SolverSettings {
    int iterations = 1;            // mass-weighted passes over the pairs of unequal mass
    int shockPasses = 1;           // inside-out sweeps after them (see Solver), at least one
    float slop = 0.005f;           // overlap left in place, so that resting bodies stay in contact
    float maxCorrection = 0.2f;    // per pair in the mass-weighted passes
    float relaxation = 0.8f;       // part of the remaining overlap removed per mass-weighted pass
    float maxDisplacement = 0.3f;  // per body and step in the sweeps: no farther than pairs were looked for
    float skin = 0.01f;            // pairs this close count as touching for the velocity clean-up
};

// Position-based separation of the solid pairs of a step.
//
// Why not plain Gauss-Seidel: a horde pressing on one point is a pile dozens of bodies deep, and a few
// mass-weighted passes move a correction only a few bodies along, so the middle of the pile would stay
// squeezed into itself. The separation therefore ranks the bodies of every touching group from what
// holds it up: static and kinematic bodies, or, for a crowd touching none, its heaviest body nearest
// its middle; the others go by their distance to that. A first pass pushes pairs of unequal mass
// apart by mass, from the inside out. Then comes the inside-out sweep, a form of shock propagation
// (Guendelman et al. 2003) without ties: body by body in rank order, each is moved clear of its lower-ranked
// neighbours, which hold still. As distance to a box is convex, no body has only nearer neighbours all round
// it, so one sweep leaves nearly every body clear of all those ranked below it, however deep the pile; boxes
// part along an axis that leads outwards, or they would jam. Among unturned boxes a body measures all its
// lower-ranked neighbours from one place and takes, per axis and side, the largest push (half of each when
// squeezed from both sides), again until clear; with other shapes it is pushed neighbour by neighbour.
// A body moves at most `maxDisplacement` per step, the distance the broad phase looked for pairs, so that
// no pair it did not list can come to overlap.
// No impulses are stored, so a pile settles instead of building up energy; contacts do not turn bodies.
class Solver {
public:
    // Moves the bodies of the pairs apart, then removes the part of each touching pair's relative
    // velocity that drives them into each other (no bounce, no friction), so that a body resting on
    // another under gravity does not gather speed it cannot use. `forms` holds formOf each collider
    // slot of the pairs.
    void separate(const std::vector<SolverPair>& pairs, std::vector<BodyRecord>& bodies,
                  const std::vector<ColliderRecord>& colliders, const std::vector<ColliderForm>& forms,
                  const SolverSettings& settings);
    static ColliderForm formOf(const physics::ColliderRecord& collider);
    // Whether the pair of that index overlapped or came within the skin in the last separate().
    bool touched(size_t pair) const { return touched_[pair] != 0; }
    // How many bodies the last separate() worked on: those of its pairs.
    size_t bodyCount() const { return slotOf_.size(); }

private:
    using Kind = ColliderForm::Kind;
    // A pair's bodies, by number until renumberByRank, by rank after. The centre of B's shape minus A's
    // is position[b] - position[a] + (B's form's offset - A's), since contacts never turn a body.
    struct Ends {
        uint32_t a;
        uint32_t b;
    };

    // Numbers the bodies of the pairs 0, 1, ... in slot order (slotOf_, numberOf_): the separation works
    // on them alone, whatever number of slots the world's pools once filled.
    void numberBodies(const std::vector<SolverPair>& pairs, size_t slots);
    void prepare(const std::vector<SolverPair>& pairs, const std::vector<BodyRecord>& bodies,
                 const std::vector<ColliderRecord>& colliders, const std::vector<ColliderForm>& forms);
    void join(uint32_t a, uint32_t b);
    void rank(const std::vector<SolverPair>& pairs, const std::vector<ColliderForm>& forms);
    // Hang every moving body of the pairs from what holds its part of the pile (root_, rootBox_) and
    // list it in visit_ after the holders. groupBodies does it by union-find and declines (false) when a
    // group touches several holders; walkBodies by walking the pairs out from the holders.
    bool groupBodies(size_t holders);
    uint32_t groupOf(uint32_t b);
    void walkBodies();
    void walkFrom(size_t head);
    void sortByKey(size_t begin);
    // Circles and unturned boxes here, inline, for the inner loops; the rest by the narrow phase.
    Manifold measure(uint32_t pair, const std::vector<SolverPair>& pairs,
                     const std::vector<ColliderRecord>& colliders) const {
        const Ends& e = ends_[pair];
        const ColliderForm& fa = (*forms_)[pairs[pair].colliderA];
        const ColliderForm& fb = (*forms_)[pairs[pair].colliderB];
        const Kind kind = fa.kind == fb.kind ? fa.kind : Kind::General;
        Vec2 d = position_[e.b] - position_[e.a] + (fb.offset - fa.offset);
        if (kind == Kind::AlignedBoxes) return alignedBoxes(d, fa.extent + fb.extent);
        if (kind == Kind::Circles) {
            float dist2 = d.sqrLength();
            if (dist2 > 1e-12f) {  // coincident: the narrow phase picks a normal
                float dist = std::sqrt(dist2);
                return {d / dist, (fa.extent + fb.extent).x - dist};
            }
        }
        return measureGeneral(pair, pairs[pair], colliders);
    }
    Manifold measureGeneral(uint32_t pair, const SolverPair& p,
                            const std::vector<ColliderRecord>& colliders) const;
    // A pair of the body being swept, the other side of which holds still meanwhile.
    struct Below {
        // With the base position_[other] + offset, the centre of B's shape minus A's is p - base when
        // the body at p is B, base - p otherwise.
        Vec2 offset;
        Vec2 extent;  // circles: (sum of the radii, 0); aligned boxes: the sums of the half extents
        uint32_t other;
        uint32_t pair;
        Kind kind;
        bool isB;
    };
    Vec2 outwardOf(uint32_t body) const;  // from its root's bounds to it
    // Two unturned boxes, the swept body's centre `e` from its neighbour's, parted along an axis that
    // leads the body outwards where one does; the normal points from the neighbour to the body.
    static Manifold outwardBoxes(Vec2 e, Vec2 extent, Vec2 outward);
    void renumberByRank();
    void listBelow(const std::vector<SolverPair>& pairs, const std::vector<ColliderForm>& forms);
    // Moves the body at `p` clear of its lower-ranked neighbours; true when the last look found it
    // clear (the manifolds found then hold where it stays). In turn, each push seen by the next
    // neighbour; among unturned boxes only, all measured from one place and combined.
    bool settleInTurn(uint32_t b, const Below* below, uint32_t count, Vec2 outward,
                      const SolverSettings& settings, const std::vector<SolverPair>& pairs,
                      const std::vector<ColliderRecord>& colliders, Vec2& p);
    // Pushes per axis and side, the largest of each.
    struct Pushes {
        float right, left, up, down;
    };
    // Measures every neighbour from `p` (all unturned boxes), four at a time, into the manifold lanes;
    // first: the first look, which also fills firstDepth_.
    Pushes measureAmongBoxes(Vec2 p, uint32_t count, Vec2 outward, const SolverSettings& settings,
                             bool first);
    bool settleAmongBoxes(uint32_t b, uint32_t count, Vec2 outward, const SolverSettings& settings, Vec2& p);
    // Pulls p back to `reach` from where the body began the step; true if it had to.
    bool clampToReach(uint32_t b, float reach2, float reach, Vec2& p) const;
    void massPass(const std::vector<SolverPair>& pairs, const std::vector<ColliderRecord>& colliders,
                  const SolverSettings& settings, float relaxation, bool first);
    // last: the final sweep, which also takes the approach out of each body's velocity once the body
    // has settled.
    void sweep(const std::vector<ColliderRecord>& colliders, const SolverSettings& settings, bool last,
               const std::vector<SolverPair>& pairs);
    struct Motion {
        Vec2 velocity;
        float invMass;
    };
    // `m` from the neighbour (`other`) to the body (`self`).
    void removeApproachVelocity(Motion& self, Motion& other, const Manifold& m, float skin);

    std::vector<Ends> ends_;                            // per pair
    const std::vector<ColliderForm>* forms_ = nullptr;  // separate()'s, while it runs
    std::vector<uint64_t> marks_;                       // per 64 world slots: which are bodies of the pairs
    std::vector<uint32_t> slotOf_;                      // per body: its slot in the world's records
    std::vector<uint32_t> numberOf_;  // per world slot of a body of the pairs: its number here
    // "Per body" is by number (see numberBodies) until renumberByRank, which puts position_, start_,
    // velocity_, movable_ and root_ (and the pairs' ends) in rank order for the sweep.
    std::vector<Vec2> position_;    // per body, the working copy
    std::vector<Vec2> start_;       // per body, where the broad phase saw it
    std::vector<Motion> velocity_;  // per body, the working copy
    std::vector<uint8_t> movable_;  // per body: contacts move it (dynamic)
    std::vector<uint8_t> touched_;  // per pair: found overlapping, or within the skin at the end
    std::vector<uint32_t> rank_;    // per body
    std::vector<uint32_t> root_;    // per body: where the walk that reached it began
    std::vector<Aabb> rootBox_;     // per root body: the bounds distances are measured from
    // The body a crowd touching no holder hangs from, chosen among those considered: the heaviest (the
    // sweeps give way by rank, not by mass); among equals the nearest its middle, then the lowest number.
    struct RootChoice {
        uint32_t body = 0xffffffffu;
        float invMass = std::numeric_limits<float>::infinity();
        float distance = std::numeric_limits<float>::infinity();  // squared, from the middle
        void consider(uint32_t b, float inv, float d) {
            if (inv < invMass || (inv == invMass && (d < distance || (d == distance && b < body)))) {
                body = b;
                invMass = inv;
                distance = d;
            }
        }
    };
    struct Group {
        Vec2 middle;  // the sum of its moving bodies' positions
        uint32_t members = 0;
        uint32_t holder = 0xffffffffu;  // the one holder it touches, if any
        RootChoice root;                // else the body it hangs from
    };
    std::vector<uint32_t> group_;      // per body: union-find parent, then its group
    std::vector<uint32_t> groupSize_;  // per body: of its group while joining, when it stands for one
    std::vector<Group> groups_;        // per group's representative
    std::vector<float> key_;           // per body: squared distance to its root's bounds
    std::vector<uint32_t> scratch_;
    std::vector<Vec2> vecScratch_;
    std::vector<Motion> motionScratch_;
    std::vector<uint8_t> flagScratch_;
    std::array<uint32_t, 2049> buckets_{};  // radix sort counts, 11 bits a digit
    std::vector<uint32_t> first_;           // per body: offsets into byBody_
    struct Neighbour {
        uint32_t other;  // body
        uint32_t pair;
    };
    std::vector<Neighbour> byBody_;  // the pairs of each body
    std::vector<uint32_t> visit_;    // bodies in rank order
    std::vector<uint32_t> members_;
    std::vector<Below> below_;          // each pair under its higher-ranked body, by rank
    std::vector<uint32_t> belowStart_;  // per rank: offsets into below_
    // The neighbours of the body being swept, one value each, in whole lanes (see Lanes.h): where each
    // stands, the sums of the half extents, and the manifolds found at the first and the last look.
    std::vector<float> baseX_, baseY_, extentX_, extentY_;
    std::vector<float> normalX_, normalY_, depth_, firstDepth_;
    std::vector<uint32_t> order_;  // pair indices, by the rank of their lower-ranked body
    std::vector<uint32_t> counts_;
};

}  // namespace engine::physics
