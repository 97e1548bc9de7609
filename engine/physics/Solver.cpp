#include "engine/physics/Solver.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>

namespace engine::physics {
namespace {

constexpr uint32_t kUnset = std::numeric_limits<uint32_t>::max();
constexpr uint32_t kUnvisited = kUnset - 1;  // in a pair, rank not known yet
constexpr uint32_t kSeen = kUnset - 2;       // met while gathering a crowd
// A body moved clear of its lower-ranked neighbours is looked at again this many times at most, for
// neighbours that one correction pushes it into.
constexpr int kLocalIterations = 8;
constexpr float kSettled = 1e-4f;

float signOf(float v) {
    return v < 0.f ? -1.f : 1.f;
}

WorldShape placedAt(const ColliderRecord& c, Vec2 bodyPosition) {
    WorldShape s = c.shape;
    s.center = bodyPosition + c.offsetWorld;
    return s;
}

}  // namespace

void Solver::prepare(const std::vector<SolverPair>& pairs, const std::vector<BodyRecord>& bodies,
                     const std::vector<ColliderRecord>& colliders) {
    position_.resize(bodies.size());
    velocity_.resize(bodies.size());
    movable_.resize(bodies.size());
    for (size_t i = 0; i < bodies.size(); ++i) {
        position_[i] = bodies[i].position;
        velocity_[i] = {bodies[i].velocity, bodies[i].invMass};
        movable_[i] = bodies[i].invMass > 0.f;
    }
    start_ = position_;
    links_.resize(pairs.size());
    for (size_t i = 0; i < pairs.size(); ++i) {
        const SolverPair& p = pairs[i];
        const ColliderRecord& ca = colliders[p.colliderA];
        const ColliderRecord& cb = colliders[p.colliderB];
        Link& l = links_[i];
        l.a = p.bodyA;
        l.b = p.bodyB;
        l.offset = cb.offsetWorld - ca.offsetWorld;
        const WorldShape& sa = ca.shape;
        const WorldShape& sb = cb.shape;
        if (sa.kind == ShapeKind::Circle && sb.kind == ShapeKind::Circle) {
            l.kind = Kind::Circles;
            l.extent = {sa.radius + sb.radius, 0.f};
        } else if (sa.kind == ShapeKind::Box && sb.kind == ShapeKind::Box && !sa.rotated && !sb.rotated) {
            l.kind = Kind::AlignedBoxes;
            l.extent = sa.half + sb.half;
        } else {
            l.kind = Kind::General;
        }
    }
}

void Solver::walkFrom(size_t head) {
    for (; head < visit_.size(); ++head) {
        uint32_t b = visit_[head];
        for (uint32_t k = first_[b]; k < first_[b + 1]; ++k) {
            uint32_t o = byBody_[k].other;
            if (rank_[o] != kUnvisited) continue;
            rank_[o] = kSeen;
            root_[o] = root_[b];
            visit_.push_back(o);
        }
    }
}

void Solver::sortByKey(size_t begin) {
    // Least significant digit first, 11 bits a pass; stable, so equal keys keep the walk's order.
    // Non-negative floats order as their bit patterns do.
    const size_t n = visit_.size() - begin;
    scratch_.resize(n);
    uint32_t* from = visit_.data() + begin;
    uint32_t* to = scratch_.data();
    for (int shift = 0; shift < 32; shift += 11) {
        buckets_.fill(0u);
        auto digit = [&](uint32_t b) { return (std::bit_cast<uint32_t>(key_[b]) >> shift) & 2047u; };
        for (size_t i = 0; i < n; ++i)
            ++buckets_[digit(from[i]) + 1];
        for (size_t i = 1; i < buckets_.size(); ++i)
            buckets_[i] += buckets_[i - 1];
        for (size_t i = 0; i < n; ++i)
            to[buckets_[digit(from[i])]++] = from[i];
        std::swap(from, to);
    }
    if (from != visit_.data() + begin) std::copy(from, from + n, visit_.data() + begin);
}

void Solver::rank(const std::vector<SolverPair>& pairs, const std::vector<BodyRecord>& bodies,
                  const std::vector<ColliderRecord>& colliders) {
    const size_t n = bodies.size();
    rank_.assign(n, kUnset);
    first_.assign(n + 1, 0);
    for (const Link& l : links_) {
        ++first_[l.a + 1];
        ++first_[l.b + 1];
        rank_[l.a] = kUnvisited;
        rank_[l.b] = kUnvisited;
    }
    for (size_t i = 1; i <= n; ++i)
        first_[i] += first_[i - 1];
    byBody_.resize(first_[n]);
    counts_.assign(first_.begin(), first_.end() - 1);  // a running cursor per body
    for (uint32_t i = 0; i < links_.size(); ++i) {
        byBody_[counts_[links_[i].a]++] = {links_[i].b, i};
        byBody_[counts_[links_[i].b]++] = {links_[i].a, i};
    }
    // What holds the pile up: bodies that contacts do not move, in slot order, each with the bounds of
    // its colliders that meet the crowd.
    visit_.clear();
    root_.resize(n);
    rootBox_.resize(n);
    key_.resize(n);
    for (uint32_t b = 0; b < n; ++b) {
        if (rank_[b] != kUnvisited || movable_[b]) continue;
        rank_[b] = kSeen;
        root_[b] = b;
        visit_.push_back(b);
        bool any = false;
        for (uint32_t k = first_[b]; k < first_[b + 1]; ++k) {
            const SolverPair& p = pairs[byBody_[k].pair];
            const Aabb& box = colliders[p.bodyA == b ? p.colliderA : p.colliderB].bounds;
            rootBox_[b] = any ? rootBox_[b].merged(box) : box;
            any = true;
        }
    }
    const size_t holders = visit_.size();
    walkFrom(0);
    // Crowds touching none of those: from one of their own.
    for (uint32_t start = 0; start < n; ++start) {
        if (rank_[start] != kUnvisited) continue;
        members_.clear();
        members_.push_back(start);
        rank_[start] = kSeen;
        Vec2 middle;
        for (size_t head = 0; head < members_.size(); ++head) {
            uint32_t b = members_[head];
            middle += position_[b];
            for (uint32_t k = first_[b]; k < first_[b + 1]; ++k) {
                uint32_t o = byBody_[k].other;
                if (rank_[o] != kUnvisited) continue;
                rank_[o] = kSeen;
                members_.push_back(o);
            }
        }
        middle = middle / static_cast<float>(members_.size());
        // The heaviest holds still (the sweeps give way by rank, not by mass); among equals, the one
        // nearest the middle.
        uint32_t root = members_.front();
        float bestInvMass = std::numeric_limits<float>::infinity();
        float best = std::numeric_limits<float>::infinity();
        for (uint32_t b : members_) {
            float inv = velocity_[b].invMass;
            float d = (position_[b] - middle).sqrLength();
            if (inv < bestInvMass || (inv == bestInvMass && (d < best || (d == best && b < root)))) {
                bestInvMass = inv;
                best = d;
                root = b;
            }
        }
        // The whole crowd hangs from it; no walk is needed to say so.
        rootBox_[root] = {position_[root], position_[root]};
        for (uint32_t b : members_) {
            rank_[b] = kSeen;
            root_[b] = root;
            visit_.push_back(b);
        }
    }
    // The moving bodies by their distance to what holds their part of the pile up. Distance to a box is
    // convex, so no body lies between neighbours that are all nearer than it is: a body ranked above
    // all of its neighbours, in a hole it cannot leave, does not happen.
    for (size_t i = holders; i < visit_.size(); ++i) {
        uint32_t b = visit_[i];
        const Aabb& box = rootBox_[root_[b]];
        Vec2 p = position_[b];
        float dx = std::max({box.min.x - p.x, 0.f, p.x - box.max.x});
        float dy = std::max({box.min.y - p.y, 0.f, p.y - box.max.y});
        key_[b] = dx * dx + dy * dy;
    }
    sortByKey(holders);
    for (uint32_t i = 0; i < visit_.size(); ++i)
        rank_[visit_[i]] = i;
    // The pairs of unequal mass, by the rank of their inner body, so that the mass-weighted passes, too,
    // work outwards. Between equals the sweep alone decides, and decides better: a pile stays tighter
    // without that pass's back and forth.
    order_.clear();
    for (uint32_t i = 0; i < pairs.size(); ++i) {
        if (pairs[i].shareA != pairs[i].shareB) order_.push_back(i);
    }
    if (order_.empty()) return;
    counts_.assign(visit_.size() + 1, 0);
    auto inner = [this](uint32_t pair) { return std::min(rank_[links_[pair].a], rank_[links_[pair].b]); };
    for (uint32_t i : order_)
        ++counts_[inner(i) + 1];
    for (size_t i = 1; i < counts_.size(); ++i)
        counts_[i] += counts_[i - 1];
    scratch_.resize(order_.size());
    for (uint32_t i : order_)
        scratch_[counts_[inner(i)]++] = i;
    order_.swap(scratch_);
}

Manifold Solver::measureGeneral(uint32_t pair, const SolverPair& p,
                                const std::vector<ColliderRecord>& colliders) const {
    const Link& l = links_[pair];
    return collide(placedAt(colliders[p.colliderA], position_[l.a]),
                   placedAt(colliders[p.colliderB], position_[l.b]), p.tieBreak);
}

void Solver::massPass(std::vector<SolverPair>& pairs, const std::vector<ColliderRecord>& colliders,
                      const SolverSettings& settings, float relaxation, bool first) {
    for (uint32_t index : order_) {
        SolverPair& p = pairs[index];
        Manifold m = measure(index, pairs, colliders);
        if (first && m.depth > 0.f) p.touched = true;
        float excess = m.depth - settings.slop;
        if (excess <= 0.f) continue;
        float c = std::min(excess * relaxation, settings.maxCorrection);
        position_[p.bodyA] -= m.normal * (c * p.shareA);
        position_[p.bodyB] += m.normal * (c * p.shareB);
    }
}

Vec2 Solver::outwardOf(uint32_t body) const {
    const Aabb& box = rootBox_[root_[body]];
    Vec2 p = position_[body];
    return {p.x < box.min.x   ? p.x - box.min.x
            : p.x > box.max.x ? p.x - box.max.x
                              : 0.f,
            p.y < box.min.y   ? p.y - box.min.y
            : p.y > box.max.y ? p.y - box.max.y
                              : 0.f};
}

Manifold Solver::outwardBoxes(const Link& l, bool isB, Vec2 outward) const {
    // Two aligned boxes part along either axis. The shallower one may push the body back towards its
    // root, and boxes pushed inwards jam against each other for good; the other axis then serves, as
    // one of the two always leads outwards from a neighbour nearer the root.
    const Vec2 d = position_[l.b] - position_[l.a] + l.offset;
    const float depthX = l.extent.x - std::abs(d.x);
    const float depthY = l.extent.y - std::abs(d.y);
    const float signX = signOf(d.x);  // the normals point from a to b
    const float signY = signOf(d.y);
    const bool shallowX = depthX <= depthY;
    bool useX = shallowX;
    if ((shallowX ? depthX : depthY) > 0.f) {  // apart along the shallow axis: nothing to choose
        const float side = isB ? 1.f : -1.f;
        const float outX = signX * outward.x * side;  // > 0: parting along x moves the body outwards
        const float outY = signY * outward.y * side;
        useX = shallowX ? outX >= 0.f || outY <= 0.f : !(outY >= 0.f || outX <= 0.f);
    }
    return useX ? Manifold{{signX, 0.f}, depthX} : Manifold{{0.f, signY}, depthY};
}

void Solver::sweep(const std::vector<ColliderRecord>& colliders, const SolverSettings& settings, bool last,
                   const std::vector<SolverPair>& pairs) {
    const float reach2 = settings.maxDisplacement * settings.maxDisplacement;
    for (uint32_t b : visit_) {
        // Only a body contacts move, and only against what is ranked below it.
        if (!movable_[b]) continue;
        below_.clear();
        for (uint32_t k = first_[b]; k < first_[b + 1]; ++k) {
            if (rank_[byBody_[k].other] < rank_[b]) below_.push_back(byBody_[k].pair);
        }
        if (below_.empty()) continue;
        const Vec2 outward = outwardOf(b);
        for (int iteration = 0; iteration < kLocalIterations; ++iteration) {
            bool moved = false;
            for (uint32_t index : below_) {
                const Link& l = links_[index];
                const bool isB = l.b == b;
                Manifold m = l.kind == Kind::AlignedBoxes ? outwardBoxes(l, isB, outward)
                                                          : measure(index, pairs, colliders);
                if (iteration == 0 && m.depth > 0.f) touched_[index] = 1;
                float excess = m.depth - settings.slop;
                // A pair just put right reads back a rounding error deep: no cause for another look.
                if (excess <= kSettled) continue;
                position_[b] += m.normal * (isB ? excess : -excess);
                moved = true;
            }
            if (!moved) break;
            // Never farther than the broad phase looked: a pair it did not list must not overlap.
            Vec2 shift = position_[b] - start_[b];
            float len2 = shift.sqrLength();
            if (len2 > reach2) {
                position_[b] = start_[b] + shift * (settings.maxDisplacement / std::sqrt(len2));
                break;
            }
        }
        // The body and all below it are where they stay this step.
        if (last) {
            for (uint32_t index : below_)
                removeApproachVelocity(index, pairs, colliders, settings.skin);
        }
    }
}

void Solver::separate(std::vector<SolverPair>& pairs, std::vector<BodyRecord>& bodies,
                      const std::vector<ColliderRecord>& colliders, const SolverSettings& settings) {
    if (pairs.empty()) return;
    prepare(pairs, bodies, colliders);
    rank(pairs, bodies, colliders);
    for (int pass = 0; pass < settings.iterations; ++pass)
        massPass(pairs, colliders, settings, settings.relaxation, pass == 0);
    touched_.assign(pairs.size(), 0);
    const int sweeps = std::max(1, settings.shockPasses);
    for (int pass = 0; pass < sweeps; ++pass)
        sweep(colliders, settings, pass == sweeps - 1, pairs);
    for (uint32_t i = 0; i < pairs.size(); ++i)
        pairs[i].touched = pairs[i].touched || touched_[i] != 0;
    for (uint32_t b : visit_) {
        bodies[b].position = position_[b];
        bodies[b].velocity = velocity_[b].velocity;
    }
}

void Solver::removeApproachVelocity(uint32_t pair, const std::vector<SolverPair>& pairs,
                                    const std::vector<ColliderRecord>& colliders, float skin) {
    Manifold m = measure(pair, pairs, colliders);
    if (m.depth < -skin) return;
    touched_[pair] = 1;
    const Link& l = links_[pair];
    Motion& a = velocity_[l.a];
    Motion& b = velocity_[l.b];
    float approach = dot(b.velocity - a.velocity, m.normal);
    if (approach >= 0.f) return;
    float inv = a.invMass + b.invMass;
    if (inv <= 0.f) return;
    float j = -approach / inv;
    a.velocity -= m.normal * (j * a.invMass);
    b.velocity += m.normal * (j * b.invMass);
}

}  // namespace engine::physics
