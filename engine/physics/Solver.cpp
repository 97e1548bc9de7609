#include "engine/physics/Solver.h"

#include "engine/core/Assert.h"
#include "engine/core/Headroom.h"
#include "engine/physics/Lanes.h"
#include "engine/physics/PairRoom.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>

namespace engine::physics {
namespace {

constexpr size_t kRoomyLanes = 256;  // floats per lane buffer: 8 KiB in all

constexpr uint32_t kUnset = std::numeric_limits<uint32_t>::max();
constexpr uint32_t kUnvisited = kUnset - 1;  // in a pair, rank not known yet
constexpr uint32_t kSeen = kUnset - 2;       // met while gathering a crowd
// A body moved clear of its lower-ranked neighbours is looked at again this many times at most, for
// neighbours that one correction pushes it into.
constexpr int kLocalIterations = 8;
constexpr float kSettled = 1e-4f;
constexpr float kInfinity = std::numeric_limits<float>::infinity();
constexpr float kFar = 1e30f;  // an extent that never touches anything

float signOf(float v) {
    return std::copysign(1.f, v);  // no branch; -0 counts as negative, which is as good a side as any
}

// Picks a normal for shapes exactly on top of each other, the same for the same pair every time.
uint32_t tieBreakOf(uint32_t colliderA, uint32_t colliderB) {
    return colliderA * 73856093u ^ colliderB * 19349663u;
}

WorldShape placedAt(const ColliderRecord& c, Vec2 bodyPosition) {
    WorldShape s = c.shape;
    s.center = bodyPosition + c.offsetWorld;
    return s;
}

}  // namespace

ColliderForm Solver::formOf(const ColliderRecord& collider) {
    const WorldShape& shape = collider.shape;
    const bool circle = shape.kind == ShapeKind::Circle;
    return {collider.offsetWorld, circle ? Vec2{shape.radius, 0.f} : shape.half,
            circle          ? ColliderForm::Kind::Circles
            : shape.rotated ? ColliderForm::Kind::General
                            : ColliderForm::Kind::AlignedBoxes};
}

void Solver::numberBodies(const std::vector<SolverPair>& pairs, size_t slots) {
    // Marked by slot, then numbered lowest slot first: every order and tie below that goes by body
    // number comes out as it would by slot.
    assignWithHeadroom(marks_, (slots + 63) / 64, uint64_t{0});
    for (const SolverPair& p : pairs) {
        HORDE_ASSERT(p.bodyA < slots && p.bodyB < slots && p.bodyA != p.bodyB);
        marks_[p.bodyA / 64] |= uint64_t{1} << (p.bodyA % 64);
        marks_[p.bodyB / 64] |= uint64_t{1} << (p.bodyB % 64);
    }
    resizeWithHeadroom(numberOf_, slots);
    slotOf_.clear();
    for (size_t w = 0; w < marks_.size(); ++w) {
        for (uint64_t bits = marks_[w]; bits != 0; bits &= bits - 1) {
            const auto slot = static_cast<uint32_t>(w * 64 + static_cast<size_t>(std::countr_zero(bits)));
            numberOf_[slot] = static_cast<uint32_t>(slotOf_.size());
            slotOf_.push_back(slot);
        }
    }
}

void Solver::prepare(const std::vector<SolverPair>& pairs, const std::vector<BodyRecord>& bodies,
                     const std::vector<ColliderRecord>& colliders, const std::vector<ColliderForm>& forms) {
    numberBodies(pairs, bodies.size());
    const size_t n = slotOf_.size();
    resizeWithHeadroom(position_, n);
    resizeWithHeadroom(velocity_, n);
    resizeWithHeadroom(movable_, n);
    resizeWithHeadroom(rank_, n);
    resizeWithHeadroom(group_, n);
    resizeWithHeadroom(groupSize_, n);
    resizeWithHeadroom(rootBox_, n);
    for (uint32_t i = 0; i < n; ++i) {
        const BodyRecord& body = bodies[slotOf_[i]];
        position_[i] = body.position;
        velocity_[i] = {body.velocity, body.invMass};
        movable_[i] = body.invMass > 0.f;
        rank_[i] = kUnvisited;
        group_[i] = i;
        groupSize_[i] = 1;
        if (!movable_[i]) rootBox_[i] = {{kInfinity, kInfinity}, {-kInfinity, -kInfinity}};
    }
    // One pass over the pairs: what the sweep needs of each, which bodies are in any, which touch
    // (union-find), the bounds of what holds the pile up (bodies that contacts do not move, each with its
    // colliders that meet the crowd), and the pairs of unequal mass.
    resizeWithHeadroom(ends_, pairs.size());
    order_.clear();
    for (uint32_t i = 0; i < pairs.size(); ++i) {
        const SolverPair& p = pairs[i];
        HORDE_ASSERT(p.colliderA < forms.size() && p.colliderB < forms.size() &&
                     p.colliderA < colliders.size() && p.colliderB < colliders.size());
        const uint32_t a = numberOf_[p.bodyA];
        const uint32_t b = numberOf_[p.bodyB];
        ends_[i] = {a, b};
        join(a, b);
        if (!movable_[a]) rootBox_[a] = rootBox_[a].merged(colliders[p.colliderA].bounds);
        if (!movable_[b]) rootBox_[b] = rootBox_[b].merged(colliders[p.colliderB].bounds);
        if (velocity_[a].invMass != velocity_[b].invMass) order_.push_back(i);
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
    // Non-negative floats order as their bit patterns do. The lowest ten bits of the mantissa are left
    // out: keys closer than a part in eight thousand keep the walk's order, which serves as well.
    const size_t n = visit_.size() - begin;
    resizeWithHeadroom(scratch_, n);
    uint32_t* from = visit_.data() + begin;
    uint32_t* to = scratch_.data();
    for (int shift = 10; shift < 32; shift += 11) {
        buckets_.fill(0u);
        auto digit = [&](uint32_t b) {
            uint32_t bits;  // memcpy, not std::bit_cast: emscripten's libc++ has none
            std::memcpy(&bits, &key_[b], sizeof bits);
            return (bits >> shift) & 2047u;
        };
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

inline __attribute__((always_inline)) uint32_t Solver::groupOf(uint32_t b) {
    while (group_[b] != b) {
        group_[b] = group_[group_[b]];  // halving the path on the way up
        b = group_[b];
    }
    return b;
}

inline __attribute__((always_inline)) void Solver::join(uint32_t a, uint32_t b) {
    // Neighbours in a crowd mostly hang from the same body already: no walk up the trees for them.
    if (group_[a] == group_[b]) return;
    a = groupOf(a);
    b = groupOf(b);
    if (a == b) return;
    // The smaller group joins the larger, so that the trees stay shallow.
    if (groupSize_[a] < groupSize_[b]) std::swap(a, b);
    group_[b] = a;
    groupSize_[a] += groupSize_[b];
}

bool Solver::groupBodies(size_t holders) {
    // The groups were joined in prepare; each is known by its representative.
    const size_t n = rank_.size();
    resizeWithHeadroom(groups_, n);
    for (uint32_t b = 0; b < n; ++b) {
        if (group_[b] == b) groups_[b] = {};
    }
    // A group held by several bodies is left to the walk, which hangs each body from the nearest.
    for (size_t i = 0; i < holders; ++i) {
        Group& g = groups_[groupOf(visit_[i])];
        if (g.holder != kUnset) return false;
        g.holder = visit_[i];
    }
    for (uint32_t b = 0; b < n; ++b) {
        if (rank_[b] != kUnvisited) continue;
        group_[b] = groupOf(b);
        Group& g = groups_[group_[b]];
        g.middle += position_[b];
        ++g.members;
    }
    for (uint32_t b = 0; b < n; ++b) {
        if (rank_[b] != kUnvisited) continue;
        Group& g = groups_[group_[b]];
        if (g.holder != kUnset) continue;
        g.root.consider(b, velocity_[b].invMass,
                        (position_[b] - g.middle / static_cast<float>(g.members)).sqrLength());
    }
    for (uint32_t b = 0; b < n; ++b) {
        if (rank_[b] != kUnvisited) continue;
        const Group& g = groups_[group_[b]];
        const uint32_t root = g.holder != kUnset ? g.holder : g.root.body;
        if (root == b) rootBox_[b] = {position_[b], position_[b]};
        rank_[b] = kSeen;
        root_[b] = root;
        visit_.push_back(b);
    }
    return true;
}

void Solver::walkBodies() {
    const size_t n = rank_.size();
    assignWithHeadroom(first_, n + 1, 0);
    for (const Ends& e : ends_) {
        ++first_[e.a + 1];
        ++first_[e.b + 1];
    }
    for (size_t i = 1; i <= n; ++i)
        first_[i] += first_[i - 1];
    resizeWithHeadroom(byBody_, first_[n]);
    reserveWithHeadroom(counts_, n);
    counts_.assign(first_.begin(), first_.end() - 1);  // a running cursor per body
    for (uint32_t i = 0; i < ends_.size(); ++i) {
        byBody_[counts_[ends_[i].a]++] = {ends_[i].b, i};
        byBody_[counts_[ends_[i].b]++] = {ends_[i].a, i};
    }
    // Each body's cursor stopped where the next body's run begins.
    HORDE_ASSERT(n == 0 || counts_[n - 1] == first_[n]);
    walkFrom(0);
    // Crowds touching none of the holders: from one of their own.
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
        RootChoice choice;
        for (uint32_t b : members_)
            choice.consider(b, velocity_[b].invMass, (position_[b] - middle).sqrLength());
        const uint32_t root = choice.body;
        rootBox_[root] = {position_[root], position_[root]};
        for (uint32_t b : members_) {
            root_[b] = root;
            visit_.push_back(b);
        }
    }
}

void Solver::rank(const std::vector<SolverPair>& pairs, const std::vector<ColliderForm>& forms) {
    const size_t n = rank_.size();
    visit_.clear();
    resizeWithHeadroom(root_, n);
    resizeWithHeadroom(key_, n);
    // The holders first, in slot order.
    for (uint32_t b = 0; b < n; ++b) {
        if (rank_[b] != kUnvisited || movable_[b]) continue;
        rank_[b] = kSeen;
        root_[b] = b;
        visit_.push_back(b);
    }
    const size_t holders = visit_.size();
    if (!groupBodies(holders)) walkBodies();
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
    // Every body of a pair has its rank now: none is left met but not placed.
    HORDE_ASSERT(visit_.size() <= n && std::none_of(rank_.begin(), rank_.end(), [](uint32_t r) {
                     return r == kUnvisited || r == kSeen;
                 }));
    renumberByRank();
    listBelow(pairs, forms);
    // The pairs of unequal mass, by the rank of their inner body, so that the mass-weighted passes, too,
    // work outwards. Between equals the sweep alone decides, and decides better: a pile stays tighter
    // without that pass's back and forth.
    if (order_.empty()) return;
    assignWithHeadroom(counts_, visit_.size() + 1, 0);
    auto inner = [this](uint32_t pair) { return std::min(ends_[pair].a, ends_[pair].b); };
    for (uint32_t i : order_)
        ++counts_[inner(i) + 1];
    for (size_t i = 1; i < counts_.size(); ++i)
        counts_[i] += counts_[i - 1];
    resizeWithHeadroom(scratch_, order_.size());
    for (uint32_t i : order_)
        scratch_[counts_[inner(i)]++] = i;
    order_.swap(scratch_);
}

namespace {

template <typename T>
void permute(std::vector<T>& values, const std::vector<uint32_t>& from, std::vector<T>& scratch) {
    resizeWithHeadroom(scratch, from.size());
    for (size_t i = 0; i < from.size(); ++i)
        scratch[i] = values[from[i]];
    values.swap(scratch);
}

}  // namespace

void Solver::renumberByRank() {
    // From here on a body is known by its rank. The sweep goes in that order, so that the neighbours it
    // reads lie a little way back in the same arrays, not anywhere in them.
    permute(position_, visit_, vecScratch_);
    start_ = position_;  // nothing has moved yet
    permute(velocity_, visit_, motionScratch_);
    permute(movable_, visit_, flagScratch_);
    permute(root_, visit_, scratch_);
    // Each pair is listed under its higher-ranked body: how many under each is counted on the way.
    assignWithHeadroom(belowStart_, visit_.size() + 1, 0);
    for (Ends& e : ends_) {
        e.a = rank_[e.a];
        e.b = rank_[e.b];
        ++belowStart_[std::max(e.a, e.b) + 1];
    }
}

void Solver::listBelow(const std::vector<SolverPair>& pairs, const std::vector<ColliderForm>& forms) {
    // Each pair under its higher-ranked body, by rank: the sweep then reads them in the order it goes.
    // Made straight from the pairs and their colliders' forms, in one pass.
    for (size_t i = 1; i < belowStart_.size(); ++i)
        belowStart_[i] += belowStart_[i - 1];
    resizeWithHeadroom(below_, ends_.size());
    reserveWithHeadroom(counts_, visit_.size());
    counts_.assign(belowStart_.begin(), belowStart_.end() - 1);  // a running cursor per rank
    for (uint32_t i = 0; i < ends_.size(); ++i) {
        const Ends e = ends_[i];
        const ColliderForm& fa = forms[pairs[i].colliderA];
        const ColliderForm& fb = forms[pairs[i].colliderB];
        const Vec2 offset = fb.offset - fa.offset;
        const bool isB = e.b > e.a;
        // Field by field: a whole struct built on the stack and copied stalls on its small fields.
        Below& n = below_[counts_[isB ? e.b : e.a]++];
        n.offset = isB ? neg(offset) : offset;
        // Circles: the sum of the radii; aligned boxes: the sums of the half extents.
        n.extent = fa.extent + fb.extent;
        n.other = isB ? e.a : e.b;
        n.pair = i;
        n.kind = fa.kind == fb.kind ? fa.kind : Kind::General;
        n.isB = isB;
    }
}

Manifold Solver::measureGeneral(uint32_t pair, const SolverPair& p,
                                const std::vector<ColliderRecord>& colliders) const {
    const Ends& e = ends_[pair];
    return collide(placedAt(colliders[p.colliderA], position_[e.a]),
                   placedAt(colliders[p.colliderB], position_[e.b]), tieBreakOf(p.colliderA, p.colliderB));
}

void Solver::massPass(const std::vector<SolverPair>& pairs, const std::vector<ColliderRecord>& colliders,
                      const SolverSettings& settings, float relaxation, bool first) {
    for (uint32_t index : order_) {
        Manifold m = measure(index, pairs, colliders);
        if (first && m.depth > 0.f) touched_[index] = 1;
        float excess = m.depth - settings.slop;
        if (excess <= 0.f) continue;
        float c = std::min(excess * relaxation, settings.maxCorrection);
        // Moved by inverse mass: a body that contacts do not move has none.
        const Ends& e = ends_[index];
        const float invA = velocity_[e.a].invMass;
        const float invB = velocity_[e.b].invMass;
        const float share = c / (invA + invB);
        position_[e.a] -= m.normal * (share * invA);
        position_[e.b] += m.normal * (share * invB);
    }
}

Vec2 Solver::outwardOf(uint32_t body) const {
    const Aabb& box = rootBox_[root_[body]];
    Vec2 p = position_[body];
    // Clamped, not compared: which side of the box a body is on is as good as random.
    return {p.x - std::min(std::max(p.x, box.min.x), box.max.x),
            p.y - std::min(std::max(p.y, box.min.y), box.max.y)};
}

// Inlined, as is removeApproachVelocity: the sweep calls them for every pair of every body.
inline __attribute__((always_inline)) Manifold Solver::outwardBoxes(Vec2 e, Vec2 extent, Vec2 outward) {
    // Two aligned boxes part along either axis. The shallower one may push the body back towards its
    // root, and boxes pushed inwards jam against each other for good; the other axis then serves, as
    // one of the two always leads outwards from a neighbour nearer the root. Selects, not branches: which
    // way a pair goes is as good as random.
    const float depthX = extent.x - std::abs(e.x);
    const float depthY = extent.y - std::abs(e.y);
    const float signX = signOf(e.x);
    const float signY = signOf(e.y);
    const bool shallowX = depthX <= depthY;
    const bool outX = signX * outward.x >= 0.f;  // parting along x does not move the body inwards
    const bool outY = signY * outward.y >= 0.f;
    const bool strictX = signX * outward.x > 0.f;
    const bool strictY = signY * outward.y > 0.f;
    // Apart along the shallow axis: nothing to choose.
    const bool choose = (shallowX ? depthX : depthY) > 0.f;
    const bool useX = choose ? (shallowX ? outX || !strictY : !(outY || !strictX)) : shallowX;
    return {useX ? Vec2{signX, 0.f} : Vec2{0.f, signY}, useX ? depthX : depthY};
}

inline __attribute__((always_inline)) void Solver::removeApproachVelocity(Motion& self, Motion& other,
                                                                          const Manifold& m, float skin) {
    const float inv = self.invMass + other.invMass;
    const float share = inv > 0.f ? 1.f / inv : 0.f;  // ahead of the velocities, which wait on each other
    // The normal points from the neighbour to the body: below zero, the body closes in on it.
    const float approach = dot(self.velocity - other.velocity, m.normal);
    // Without branches: whether a neighbour touches and closes in is as good as random.
    const float j = m.depth >= -skin ? std::max(0.f, -approach) * share : 0.f;
    self.velocity += m.normal * (j * self.invMass);
    other.velocity -= m.normal * (j * other.invMass);
}

bool Solver::settleInTurn(uint32_t b, const Below* below, uint32_t count, Vec2 outward,
                          const SolverSettings& settings, const std::vector<SolverPair>& pairs,
                          const std::vector<ColliderRecord>& colliders, Vec2& p) {
    const float reach2 = settings.maxDisplacement * settings.maxDisplacement;
    for (int iteration = 0; iteration < kLocalIterations; ++iteration) {
        bool moved = false;
        for (uint32_t k = 0; k < count; ++k) {
            const Below& n = below[k];
            // The normal points from the neighbour to the body.
            Manifold m;
            if (n.kind == Kind::AlignedBoxes) {
                m = outwardBoxes(p - Vec2{baseX_[k], baseY_[k]}, n.extent, outward);
            } else {
                position_[b] = p;
                m = measure(n.pair, pairs, colliders);
                if (!n.isB) m.normal = neg(m.normal);
            }
            normalX_[k] = m.normal.x;
            normalY_[k] = m.normal.y;
            depth_[k] = m.depth;
            if (iteration == 0) firstDepth_[k] = m.depth;
            const float excess = m.depth - settings.slop;
            // A pair just put right reads back a rounding error deep: no cause for another look.
            const bool push = excess > kSettled;
            p += m.normal * (push ? excess : 0.f);
            moved = moved || push;
        }
        if (!moved) return true;
        if (clampToReach(b, reach2, settings.maxDisplacement, p)) return false;
    }
    return false;
}

Solver::Pushes Solver::measureAmongBoxes(Vec2 p, uint32_t count, Vec2 outward, const SolverSettings& settings,
                                         bool first) {
    const Lanes outX = splat(outward.x);
    const Lanes outY = splat(outward.y);
    const Lanes slop = splat(settings.slop);
    const Lanes settled = splat(kSettled);
    const Lanes zero = splat(0.f);
    // Held here: stores through the arrays could otherwise be the vectors' own pointers, to be read again.
    const float* baseX = baseX_.data();
    const float* baseY = baseY_.data();
    const float* extentX = extentX_.data();
    const float* extentY = extentY_.data();
    float* normalX = normalX_.data();
    float* normalY = normalY_.data();
    float* depths = depth_.data();
    float* firstDepth = firstDepth_.data();
    // Every neighbour measured from the same place, independently of the others, four at a time;
    // outwardBoxes, lane by lane.
    const Lanes px = splat(p.x);
    const Lanes py = splat(p.y);
    Lanes right = zero, left = zero, up = zero, down = zero;
    for (uint32_t k = 0; k < count; k += kLaneCount) {
        const Lanes ex = px - loadLanes(baseX + k);
        const Lanes ey = py - loadLanes(baseY + k);
        const Lanes depthX = loadLanes(extentX + k) - absLanes(ex);
        const Lanes depthY = loadLanes(extentY + k) - absLanes(ey);
        const Lanes signX = signLanes(ex);
        const Lanes signY = signLanes(ey);
        const Lanes towardsX = signX * outX;
        const Lanes towardsY = signY * outY;
        const LaneMask shallowX = depthX <= depthY;
        const LaneMask choose = (depthX > zero) & (depthY > zero);
        const LaneMask byX = (shallowX & ((towardsX >= zero) | (towardsY <= zero))) |
                             (~shallowX & (towardsX > zero) & (towardsY < zero));
        const LaneMask useX = (choose & byX) | (~choose & shallowX);
        const Lanes depth = useX ? depthX : depthY;
        const Lanes nx = useX ? signX : zero;
        const Lanes ny = useX ? zero : signY;
        storeLanes(normalX + k, nx);
        storeLanes(normalY + k, ny);
        storeLanes(depths + k, depth);
        if (first) storeLanes(firstDepth + k, depth);
        const Lanes excess = depth - slop;
        const Lanes e = excess > settled ? excess : zero;
        right = maxLanes(right, nx > zero ? e : zero);
        left = maxLanes(left, nx < zero ? e : zero);
        up = maxLanes(up, ny > zero ? e : zero);
        down = maxLanes(down, ny < zero ? e : zero);
    }
    return {largestLane(right), largestLane(left), largestLane(up), largestLane(down)};
}

bool Solver::settleAmongBoxes(uint32_t b, uint32_t count, Vec2 outward, const SolverSettings& settings,
                              Vec2& p) {
    const float reach2 = settings.maxDisplacement * settings.maxDisplacement;
    for (int iteration = 0; iteration < kLocalIterations; ++iteration) {
        // The pushes combine per axis and side: the largest, or half of each way when the body is
        // squeezed from both sides (it ends in the middle instead of being passed back and forth).
        const Pushes push = measureAmongBoxes(p, count, outward, settings, iteration == 0);
        const float r = push.right, l = push.left, u = push.up, d = push.down;
        if (r + l + u + d == 0.f) return true;
        // Without branches: whether a body is squeezed is as good as random.
        p.x += (r - l) * (1.f - 0.5f * static_cast<float>((r > 0.f) & (l > 0.f)));
        p.y += (u - d) * (1.f - 0.5f * static_cast<float>((u > 0.f) & (d > 0.f)));
        if (clampToReach(b, reach2, settings.maxDisplacement, p)) return false;
    }
    return false;
}

bool Solver::clampToReach(uint32_t b, float reach2, float reach, Vec2& p) const {
    // Never farther than the broad phase looked: a pair it did not list must not overlap.
    const Vec2 shift = p - start_[b];
    const float len2 = shift.sqrLength();
    if (len2 <= reach2) return false;
    p = start_[b] + shift * (reach / std::sqrt(len2));
    return true;
}

void Solver::sweep(const std::vector<ColliderRecord>& colliders, const SolverSettings& settings, bool last,
                   const std::vector<SolverPair>& pairs) {
    for (uint32_t b = 0; b < visit_.size(); ++b) {
        // Only a body contacts move, and only against what is ranked below it.
        const uint32_t begin = belowStart_[b];
        const uint32_t count = belowStart_[b + 1] - begin;
        if (!movable_[b] || count == 0) continue;
        const Below* below = below_.data() + begin;
        // Those hold still while this body moves: where each stands is read once, in whole lanes, with
        // room for a full lane of padding past the neighbours.
        // The most neighbours of one body jump from pile to pile, so the buffers start roomy.
        if (baseX_.size() < count + kLaneCount) {
            const size_t size = std::max<size_t>(count + kLaneCount, kRoomyLanes);
            for (std::vector<float>* v :
                 {&baseX_, &baseY_, &extentX_, &extentY_, &normalX_, &normalY_, &depth_, &firstDepth_})
                resizeWithHeadroom(*v, size);
        }
        bool boxes = true;
        for (uint32_t k = 0; k < count; ++k) {
            const Vec2 base = position_[below[k].other] + below[k].offset;
            baseX_[k] = base.x;
            baseY_[k] = base.y;
            extentX_[k] = below[k].extent.x;
            extentY_[k] = below[k].extent.y;
            boxes = boxes & (below[k].kind == Kind::AlignedBoxes);
        }
        // The rest of the last lane: neighbours that never touch. Always four, so no branch.
        for (int k = 0; k < kLaneCount; ++k) {
            baseX_[count + k] = 0.f;
            baseY_[count + k] = 0.f;
            extentX_[count + k] = -kFar;
            extentY_[count + k] = -kFar;
        }
        const Vec2 outward = outwardOf(b);
        Vec2 p = position_[b];
        // settled: the last look moved nothing, so its manifolds hold where the body stays
        const bool settled = boxes ? settleAmongBoxes(b, count, outward, settings, p)
                                   : settleInTurn(b, below, count, outward, settings, pairs, colliders, p);
        position_[b] = p;
        // The body and all below it are where they stay this step.
        if (!last) {
            for (uint32_t k = 0; k < count; ++k)
                touched_[below[k].pair] |= static_cast<uint8_t>(firstDepth_[k] > 0.f);
            continue;
        }
        if (!settled && boxes) {
            // The last look moved it: the manifolds where it stays, afresh, four at a time.
            measureAmongBoxes(p, count, outward, settings, false);
        } else if (!settled) {
            for (uint32_t k = 0; k < count; ++k) {
                const Below& n = below[k];
                Manifold m = n.kind == Kind::AlignedBoxes
                                 ? outwardBoxes(p - Vec2{baseX_[k], baseY_[k]}, n.extent, outward)
                                 : measure(n.pair, pairs, colliders);
                if (n.kind != Kind::AlignedBoxes && !n.isB) m.normal = neg(m.normal);
                normalX_[k] = m.normal.x;
                normalY_[k] = m.normal.y;
                depth_[k] = m.depth;
            }
        }
        // The body's own velocity stays in a register while its neighbours' are put right one by one.
        Motion self = velocity_[b];
        for (uint32_t k = 0; k < count; ++k) {
            const Below& n = below[k];
            const Manifold m{{normalX_[k], normalY_[k]}, depth_[k]};
            touched_[n.pair] |= static_cast<uint8_t>((firstDepth_[k] > 0.f) | (m.depth >= -settings.skin));
            removeApproachVelocity(self, velocity_[n.other], m, settings.skin);
        }
        velocity_[b] = self;
    }
}

void Solver::separate(const std::vector<SolverPair>& pairs, std::vector<BodyRecord>& bodies,
                      const std::vector<ColliderRecord>& colliders, const std::vector<ColliderForm>& forms,
                      const SolverSettings& settings) {
    const size_t roomFor = std::max(pairs.size(), bodies.size() * kPairsPerBody);
    reserveWithHeadroom(ends_, roomFor);
    reserveWithHeadroom(below_, roomFor);
    reserveWithHeadroom(touched_, roomFor);
    // Per body: room for every slot, which grows only with the pools; the bodies of the pairs, fewer,
    // set new peaks at any time.
    const size_t slots = bodies.size() + 1;
    reserveWithHeadroom(slotOf_, slots);
    reserveWithHeadroom(position_, slots);
    reserveWithHeadroom(start_, slots);
    reserveWithHeadroom(velocity_, slots);
    reserveWithHeadroom(movable_, slots);
    reserveWithHeadroom(rank_, slots);
    reserveWithHeadroom(root_, slots);
    reserveWithHeadroom(rootBox_, slots);
    reserveWithHeadroom(group_, slots);
    reserveWithHeadroom(groupSize_, slots);
    reserveWithHeadroom(groups_, slots);
    reserveWithHeadroom(key_, slots);
    reserveWithHeadroom(scratch_, slots);
    reserveWithHeadroom(vecScratch_, slots);
    reserveWithHeadroom(motionScratch_, slots);
    reserveWithHeadroom(flagScratch_, slots);
    reserveWithHeadroom(first_, slots);
    reserveWithHeadroom(visit_, slots);
    reserveWithHeadroom(members_, slots);
    reserveWithHeadroom(belowStart_, slots);
    reserveWithHeadroom(counts_, slots);
    assignWithHeadroom(touched_, pairs.size(), 0);
    if (pairs.empty()) {
        slotOf_.clear();
        return;
    }
    forms_ = &forms;
    prepare(pairs, bodies, colliders, forms);
    rank(pairs, forms);
    for (int pass = 0; pass < settings.iterations; ++pass)
        massPass(pairs, colliders, settings, settings.relaxation, pass == 0);
    const int sweeps = std::max(1, settings.shockPasses);
    for (int pass = 0; pass < sweeps; ++pass)
        sweep(colliders, settings, pass == sweeps - 1, pairs);
    // In slot order: the records are large, the working copies small.
    for (uint32_t b = 0; b < slotOf_.size(); ++b) {
        BodyRecord& body = bodies[slotOf_[b]];
        body.position = position_[rank_[b]];
        body.velocity = velocity_[rank_[b]].velocity;
    }
}

}  // namespace engine::physics
