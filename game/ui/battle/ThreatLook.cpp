/*
 * Collects what surrounds the hero as offsets from it. look empties the last results, adds points
 * for the ground's edges, then fills threats_ by a physics query before it looks for prey and
 * pickups, since both of these read threats_. The queries share the buffer found_, so each result
 * is used up before the next query. lookForPrey and lookForPickups use the physics world
 * unchecked, because look returns early without one.
 */
#include "game/ui/battle/ThreatLook.h"

#include "engine/core/Entity.h"
#include "engine/core/Layers.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/battle/GroundEdges.h"
#include "game/battle/Prop.h"
#include "game/battle/WorldLayers.h"
#include "game/ui/battle/AutopilotSteering.h"
#include "game/ui/battle/GemSweep.h"

namespace game {

namespace {

constexpr int kEdgePoints = 5;        // points standing for one stretch of an edge
constexpr float kEdgePointGap = 2.f;  // between them, along the edge

// Squared lengths give the same order as lengths and spare the root. The first of equals stays; an
// empty list gives none.
std::optional<engine::Vec2> nearestOf(std::span<const engine::Vec2> all) {
    std::optional<engine::Vec2> nearest;
    for (const engine::Vec2& at : all)
        if (!nearest || at.sqrLength() < nearest->sqrLength()) nearest = at;
    return nearest;
}

// A pickup's Prop, looked for from the last component: its template adds it after the sprite, body and
// collider, and each cast that fails walks the class names; hundreds of pickups are in reach a frame.
const Prop* propOf(const engine::Entity& entity) {
    const auto& components = entity.components();
    for (auto it = components.rbegin(); it != components.rend(); ++it) {
        if (const auto* prop = dynamic_cast<const Prop*>(it->get())) return prop;
    }
    return nullptr;
}

}  // namespace

void ThreatLook::lookAtEdges(engine::Vec2 hero, const GroundEdges& edges) {
    const engine::Vec2 sides[] = {{1.f, 0.f}, {-1.f, 0.f}, {0.f, 1.f}, {0.f, -1.f}};
    for (const engine::Vec2 side : sides) {
        const engine::Vec2 reach = hero + side * steering::kWallReach;
        const engine::Vec2 edge = edges.clamp(engine::Vec3(reach), {}).xy();
        // A probe that clamp leaves in place means no edge within kWallReach on this side.
        if (edge == reach) continue;
        // Swapping x and y turns the side into the direction along its edge: (1, 0) becomes (0,
        // 1). Its sign does not matter, as the offsets are symmetric.
        const engine::Vec2 along{side.y, side.x};
        for (int k = 0; k < kEdgePoints; ++k) {
            // Five points with a gap of 2 lie at -4, -2, 0, 2 and 4, centred on the clamped point.
            const float offset = (static_cast<float>(k) - (kEdgePoints - 1) * 0.5f) * kEdgePointGap;
            walls_.push_back(edge + along * offset - hero);
        }
    }
}

void ThreatLook::lookForPrey(engine::Vec2 hero) {
    prey_ = nearestOf(threats_);
    // A threat serves as prey, so the query at kHuntReach runs only when there is none.
    if (prey_) return;
    engine::PhysicsWorld* physics = engine::PhysicsWorld::current();
    physics->overlapCircle(hero, kHuntReach, engine::Layers::mask(kMonsterLayer), found_);
    float nearest = 0.f;
    for (engine::Collider* collider : found_) {
        const engine::Vec2 at = collider->entity().position().xy() - hero;
        if (prey_ && at.sqrLength() >= nearest) continue;
        prey_ = at;
        nearest = at.sqrLength();
    }
}

void ThreatLook::lookForPickups(engine::Vec2 hero) {
    engine::PhysicsWorld* physics = engine::PhysicsWorld::current();
    physics->overlapCircle(hero, kPickupReach, engine::Layers::mask(kPropLayer), found_);
    float nearest = 0.f;
    bool box = false;
    for (engine::Collider* collider : found_) {
        const Prop* prop = propOf(collider->entity());
        if (prop == nullptr || prop->isMove) continue;  // already flying to the hero
        const int kind = prop->propData->kind;
        const engine::Vec2 at = collider->entity().position().xy() - hero;
        const float distance = at.sqrLength();
        if (kind == Prop::kExp || kind == Prop::kGold) {
            // Gems and gold never compete with the other pickups; they are gathered for the sweep
            // at the end.
            if (distance <= kGemReach * kGemReach) gems_.push_back(at);
            continue;
        }
        const bool isBox = kind == Prop::kTreasureBox;
        // The kept pickup stands if it is a box and this one is not, or if both are alike in that
        // and this one is no nearer. So a box at 30 replaces a special pickup at 5, and after that
        // only a nearer box replaces it.
        if (pickup_ && ((box && !isBox) || (box == isBox && distance >= nearest))) continue;
        pickup_ = at;
        nearest = distance;
        box = isBox;
    }
    if (!pickup_) pickup_ = gemSweepTarget(gems_, threats_);
}

void ThreatLook::look(engine::Vec2 hero, const GroundEdges* edges) {
    threats_.clear();
    walls_.clear();
    gems_.clear();
    pickup_.reset();
    prey_.reset();
    if (edges != nullptr && edges->bounded()) lookAtEdges(hero, *edges);
    engine::PhysicsWorld* physics = engine::PhysicsWorld::current();
    // The wall points stay even without physics; the other results are left empty.
    if (physics == nullptr) return;
    physics->overlapCircle(hero, steering::kThreatReach, engine::Layers::mask(kMonsterLayer), found_);
    for (engine::Collider* collider : found_)
        threats_.push_back(collider->entity().position().xy() - hero);
    lookForPrey(hero);
    lookForPickups(hero);
}

}  // namespace game
