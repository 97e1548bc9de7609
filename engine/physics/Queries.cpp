// The scene queries of PhysicsWorld: overlaps and circle casts over the last step's shapes.
#include <algorithm>
#include <cmath>

#include "engine/core/Entity.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

using namespace physics;

// Decides from the record alone whether a query may report a collider. overlapShape and
// circleCastAll call it on each broad-phase candidate, ahead of the costlier shape test.
bool PhysicsWorld::passesQuery(const ColliderRecord& c, uint32_t layerMask, bool includeTriggers) const {
    if (!c.alive || !c.hasShape || c.proxy == kNoIndex) return false;
    if (!includeTriggers && c.trigger) return false;
    // The range check must come first, since shifting by a negative count is undefined. Layer 3
    // with mask 8 gives 8 >> 3 & 1 = 1, so it passes.
    return c.layer >= 0 && c.layer < Layers::kCount && (layerMask >> c.layer & 1u) != 0;
}

size_t PhysicsWorld::overlapShape(const WorldShape& query, uint32_t layerMask, std::vector<Collider*>& out,
                                  bool includeTriggers) {
    out.clear();
    querySlots_.clear();
    // Bodies may have moved since the proxies were built, so the search box grows by that margin;
    // otherwise a collider that moved into the query could be missed.
    broadPhase_.query(
        query.bounds().fattened(queryMargin_),
        [&](uint32_t proxy) {
            uint32_t slot = broadPhase_.idOf(proxy);
            const ColliderRecord& rec = colliders_[slot];
            // A slot can be freed and reused after the build, so a proxy counts only while its
            // record still points back to it.
            if (rec.proxy != proxy || !passesQuery(rec, layerMask, includeTriggers)) return;
            if (overlaps(query, rec.shape)) querySlots_.push_back(slot);
        },
        queryKinds(layerMask, includeTriggers));
    // Candidates arrive in cell order; sorting by slot makes the result order stable.
    std::sort(querySlots_.begin(), querySlots_.end());
    for (uint32_t slot : querySlots_)
        out.push_back(colliders_[slot].collider);
    return out.size();
}

size_t PhysicsWorld::overlapCircle(Vec2 center, float radius, uint32_t layerMask, std::vector<Collider*>& out,
                                   bool includeTriggers) {
    return overlapShape(makeCircle(center, std::max(0.f, radius)), layerMask, out, includeTriggers);
}

size_t PhysicsWorld::overlapBox(Vec2 center, Vec2 size, float degrees, uint32_t layerMask,
                                std::vector<Collider*>& out, bool includeTriggers) {
    Vec2 half{std::max(0.f, size.x) * 0.5f, std::max(0.f, size.y) * 0.5f};
    return overlapShape(makeBox(center, half, degrees), layerMask, out, includeTriggers);
}

size_t PhysicsWorld::circleCastAll(Vec2 origin, float radius, Vec2 direction, float maxDistance,
                                   uint32_t layerMask, std::vector<CastHit>& out, bool includeTriggers) {
    out.clear();
    radius = std::max(0.f, radius);
    float len2 = direction.sqrLength();
    Vec2 u = len2 > 0.f ? direction / std::sqrt(len2) : Vec2{};
    // A zero direction or a distance of zero or less gives reach 0, which turns the cast into an
    // overlap test at the origin.
    float reach = len2 > 0.f && maxDistance > 0.f ? maxDistance : 0.f;
    if (reach == 0.f) u = {};
    // An infinite reach can't be multiplied out: with u = (1, 0), 0 times infinity is NaN and
    // would spoil the sweep box.
    if (std::isinf(reach)) {
        // No limit: as far as the farthest collider can be.
        float far2 = 0.f;
        for (Vec2 corner : {allBounds_.min, allBounds_.max, Vec2{allBounds_.min.x, allBounds_.max.y},
                            Vec2{allBounds_.max.x, allBounds_.min.y}}) {
            far2 = std::max(far2, (corner - origin).sqrLength());
        }
        // With the farthest corner at offset (3, 4), radius 0.5 and no margin, reach is 5 + 0.5 +
        // 1 = 6.5.
        reach = std::sqrt(far2) + radius + queryMargin_ + 1.f;
    }
    Aabb sweep = makeCircle(origin, radius).bounds();
    sweep = sweep.merged(sweep.shifted(u * reach)).fattened(queryMargin_);
    castSlots_.clear();
    broadPhase_.query(
        sweep,
        [&](uint32_t proxy) {
            uint32_t slot = broadPhase_.idOf(proxy);
            const ColliderRecord& rec = colliders_[slot];
            if (rec.proxy != proxy || !passesQuery(rec, layerMask, includeTriggers)) return;
            CastResult hit;
            if (!castCircle(origin, radius, u, reach, rec.shape, hit)) return;
            out.push_back({rec.collider, rec.entity, hit.distance, hit.point, hit.normal});
            // Pushed in step with out, so index i means the same hit in both lists.
            castSlots_.push_back(slot);
        },
        queryKinds(layerMask, includeTriggers));
    // By distance, then by slot: the order of the broad phase's cells does not show.
    order_.resize(out.size());
    for (size_t i = 0; i < order_.size(); ++i)
        order_[i] = static_cast<uint32_t>(i);
    // Sorts indices instead of hits, because moving the hits would break their match with
    // castSlots_.
    std::sort(order_.begin(), order_.end(), [&](uint32_t x, uint32_t y) {
        if (out[x].distance != out[y].distance) return out[x].distance < out[y].distance;
        return castSlots_[x] < castSlots_[y];
    });
    castScratch_.clear();
    for (uint32_t i : order_)
        castScratch_.push_back(out[i]);
    // Swapping hands the old buffer to the scratch list, so both keep their capacity for later
    // casts.
    out.swap(castScratch_);
    return out.size();
}

bool PhysicsWorld::circleCast(Vec2 origin, float radius, Vec2 direction, float maxDistance,
                              uint32_t layerMask, CastHit& hit, bool includeTriggers) {
    // Needs its own buffer: circleCastAll clears castScratch_ while still reading from out, so the
    // two must differ.
    if (circleCastAll(origin, radius, direction, maxDistance, layerMask, firstScratch_, includeTriggers) ==
        0) {
        return false;
    }
    // The list is sorted, so its front is the nearest hit; on a miss, hit is left unchanged.
    hit = firstScratch_.front();
    return true;
}

}  // namespace engine
