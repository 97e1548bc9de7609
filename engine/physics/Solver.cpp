#include "engine/physics/Solver.h"

#include <algorithm>
#include <limits>

namespace engine::physics {
namespace {

constexpr uint32_t kUnset = std::numeric_limits<uint32_t>::max();
constexpr uint32_t kUnvisited = kUnset - 1;  // in a pair, depth not known yet

}  // namespace

void Solver::spread(uint32_t root) {
    // Breadth first from the bodies already queued.
    for (size_t head = 0; head < queue_.size(); ++head) {
        uint32_t b = queue_[head];
        uint32_t next = depth_[b] + 1;
        for (uint32_t k = degree_[b]; k < degree_[b + 1]; ++k) {
            uint32_t o = links_[k];
            if (depth_[o] != kUnvisited) continue;
            depth_[o] = next;
            queue_.push_back(o);
        }
    }
    (void)root;
}

void Solver::assignDepths(const std::vector<SolverPair>& pairs, const std::vector<BodyRecord>& bodies) {
    const size_t n = bodies.size();
    depth_.assign(n, kUnset);
    degree_.assign(n + 1, 0);
    for (const SolverPair& p : pairs) {
        ++degree_[p.bodyA + 1];
        ++degree_[p.bodyB + 1];
        depth_[p.bodyA] = kUnvisited;
        depth_[p.bodyB] = kUnvisited;
    }
    for (size_t i = 1; i <= n; ++i)
        degree_[i] += degree_[i - 1];
    links_.resize(degree_[n]);
    // Fill with a running cursor per body: counts_ holds where each body's next link goes.
    counts_.assign(degree_.begin(), degree_.end() - 1);
    for (const SolverPair& p : pairs) {
        links_[counts_[p.bodyA]++] = p.bodyB;
        links_[counts_[p.bodyB]++] = p.bodyA;
    }
    // What holds the pile: bodies that contacts do not move.
    queue_.clear();
    for (uint32_t b = 0; b < n; ++b) {
        if (depth_[b] == kUnvisited && bodies[b].invMass == 0.f) {
            depth_[b] = 0;
            queue_.push_back(b);
        }
    }
    spread(kUnset);
    // Crowds touching none of those: from the body nearest the crowd's middle.
    for (uint32_t start = 0; start < n; ++start) {
        if (depth_[start] != kUnvisited) continue;
        members_.clear();
        members_.push_back(start);
        depth_[start] = kUnset - 2;  // seen
        for (size_t head = 0; head < members_.size(); ++head) {
            uint32_t b = members_[head];
            for (uint32_t k = degree_[b]; k < degree_[b + 1]; ++k) {
                uint32_t o = links_[k];
                if (depth_[o] != kUnvisited) continue;
                depth_[o] = kUnset - 2;
                members_.push_back(o);
            }
        }
        Vec2 middle;
        for (uint32_t b : members_)
            middle += bodies[b].position;
        middle = middle / static_cast<float>(members_.size());
        uint32_t root = members_.front();
        float best = std::numeric_limits<float>::infinity();
        for (uint32_t b : members_) {
            float d = (bodies[b].position - middle).sqrLength();
            if (d < best || (d == best && b < root)) {
                best = d;
                root = b;
            }
            depth_[b] = kUnvisited;
        }
        queue_.clear();
        depth_[root] = 0;
        queue_.push_back(root);
        spread(root);
    }
    // Pairs by the depth of their shallower body, and at one depth the pairs within it before those
    // reaching a level further out, so that a ring of the pile is sorted out before it pushes the next
    // one; the order within a group is the pairs' own.
    auto group = [this](const SolverPair& p) {
        uint32_t da = depth_[p.bodyA];
        uint32_t db = depth_[p.bodyB];
        return 2 * std::min(da, db) + (da != db ? 1 : 0);
    };
    uint32_t last = 0;
    for (const SolverPair& p : pairs)
        last = std::max(last, group(p));
    counts_.assign(static_cast<size_t>(last) + 2, 0);
    for (const SolverPair& p : pairs)
        ++counts_[group(p) + 1];
    for (size_t i = 1; i < counts_.size(); ++i)
        counts_[i] += counts_[i - 1];
    order_.resize(pairs.size());
    for (uint32_t i = 0; i < pairs.size(); ++i)
        order_[counts_[group(pairs[i])]++] = i;
}

void Solver::separate(std::vector<SolverPair>& pairs, std::vector<BodyRecord>& bodies,
                      const std::vector<ColliderRecord>& colliders, const SolverSettings& settings) {
    if (pairs.empty()) return;
    assignDepths(pairs, bodies);
    const int shock = std::clamp(settings.shockPasses, 0, settings.iterations);
    for (int pass = 0; pass < settings.iterations; ++pass) {
        const bool shockPass = pass >= settings.iterations - shock;
        const float relaxation = shockPass ? 1.f : settings.relaxation;
        for (uint32_t index : order_) {
            SolverPair& p = pairs[index];
            BodyRecord& a = bodies[p.bodyA];
            BodyRecord& b = bodies[p.bodyB];
            Manifold m = collide(placedShape(colliders[p.colliderA], a),
                                 placedShape(colliders[p.colliderB], b), p.tieBreak);
            if (pass == 0 && m.depth > 0.f) p.touched = true;
            float excess = m.depth - settings.slop;
            if (excess <= 0.f) continue;
            float c = std::min(excess * relaxation, settings.maxCorrection);
            float shareA = p.shareA;
            float shareB = p.shareB;
            if (shockPass && shareA > 0.f && shareB > 0.f) {
                uint32_t da = depth_[p.bodyA];
                uint32_t db = depth_[p.bodyB];
                if (da < db) {
                    shareA = 0.f;
                    shareB = 1.f;
                } else if (db < da) {
                    shareA = 1.f;
                    shareB = 0.f;
                }
            }
            a.position -= m.normal * (c * shareA);
            b.position += m.normal * (c * shareB);
        }
    }
}

void Solver::removeApproachVelocity(std::vector<SolverPair>& pairs, std::vector<BodyRecord>& bodies,
                                    const std::vector<ColliderRecord>& colliders, float skin) {
    for (SolverPair& p : pairs) {
        BodyRecord& a = bodies[p.bodyA];
        BodyRecord& b = bodies[p.bodyB];
        Manifold m = collide(placedShape(colliders[p.colliderA], a), placedShape(colliders[p.colliderB], b),
                             p.tieBreak);
        if (m.depth < -skin) continue;
        p.touched = true;
        float approach = dot(b.velocity - a.velocity, m.normal);
        if (approach >= 0.f) continue;
        float inv = a.invMass + b.invMass;
        if (inv <= 0.f) continue;
        float j = -approach / inv;
        a.velocity -= m.normal * (j * a.invMass);
        b.velocity += m.normal * (j * b.invMass);
    }
}

}  // namespace engine::physics
