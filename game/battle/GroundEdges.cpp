/*
 * Turns a ground shape into limits on x and y and moves positions back inside them. of sets a flag
 * for each axis, clamp limits the flagged axes, and keepOn works out the half size from the scaled
 * box before using clamp.
 */
#include "game/battle/GroundEdges.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Entity.h"
#include "engine/physics/Collider.h"
#include "game/battle/GenerateMap.h"

namespace game {

namespace {

constexpr float kEdge = GenerateMap::kTileSize / 2.f;

float within(float v, float half) {
    // A half size of 2 allows -48 to 48. A box larger than the tile gets 0 and is centred, since
    // std::clamp needs its low bound not above the high one.
    const float reach = std::max(0.f, kEdge - half);
    return std::clamp(v, -reach, reach);
}

}  // namespace

GroundEdges GroundEdges::of(int newg) {
    GroundEdges edges;
    edges.acrossRows_ = newg != GenerateMap::kOpen && newg != GenerateMap::kVertical;
    edges.acrossColumns_ = newg != GenerateMap::kOpen && newg != GenerateMap::kHorizontal;
    return edges;
}

engine::Vec3 GroundEdges::clamp(engine::Vec3 at, engine::Vec2 half) const {
    if (acrossColumns_) at.x = within(at.x, half.x);
    if (acrossRows_) at.y = within(at.y, half.y);
    return at;
}

void GroundEdges::keepOn(engine::Entity& body, const engine::BoxCollider* box) const {
    if (!bounded()) return;
    engine::Vec2 half;
    if (box != nullptr) {
        // Mirrored bodies have a negative x scale, hence std::abs below.
        const engine::Vec2 scale = body.localScale();
        half = {box->size.x * 0.5f * std::abs(scale.x), box->size.y * 0.5f * std::abs(scale.y)};
    }
    const engine::Vec3 at = body.position();
    const engine::Vec3 kept = clamp(at, half);
    if (kept != at) body.setPosition(kept);
}

}  // namespace game
