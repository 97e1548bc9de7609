/*
 * Tells from which side fast monsters close in on the hero. A look gathers the fast monsters near
 * the hero that are not bosses, as offsets from it, and averages their directions: a pack on one
 * side gives a long mean, a ring a short one. Without a physics world or a clear side, the stored
 * result is empty.
 */
#include "game/ui/battle/PackLook.h"

#include "engine/core/Entity.h"
#include "engine/core/Layers.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/battle/EnemyController.h"
#include "game/battle/WorldLayers.h"

namespace game {
namespace {

constexpr size_t kPackSize = 6;
// How much of one side the pack must keep to: the length of the mean of their directions.
constexpr float kOneSide = 0.5f;

}  // namespace

std::optional<engine::Vec2> packSide(std::span<const engine::Vec2> fast) {
    if (fast.size() < kPackSize) return std::nullopt;
    engine::Vec2 sum{};
    int counted = 0;
    for (const engine::Vec2& at : fast) {
        const float distance = at.length();
        // A monster exactly on the hero has no direction and would divide by zero; it still counts
        // towards kPackSize.
        if (distance <= 0.f) continue;
        sum = sum + at / distance;
        ++counted;
    }
    if (counted == 0) return std::nullopt;
    const engine::Vec2 mean = sum / static_cast<float>(counted);
    // Opposite directions cancel: four monsters on the right and two on the left give (4 - 2) / 6
    // = 0.33, too short for a side.
    if (mean.length() < kOneSide) return std::nullopt;
    return mean.normalized();
}

void PackLook::look(engine::Vec2 hero) {
    fast_.clear();
    side_.reset();
    engine::PhysicsWorld* physics = engine::PhysicsWorld::current();
    if (physics == nullptr) return;
    physics->overlapCircle(hero, kReach, engine::Layers::mask(kMonsterLayer), found_);
    for (engine::Collider* collider : found_) {
        const EnemyController* monster = collider->entity().getComponent<EnemyController>();
        if (monster == nullptr || monster->IsBoss() ||
            static_cast<float>(monster->monsterData.speed) < kFastSpeed)
            continue;
        fast_.push_back(collider->entity().position().xy() - hero);
    }
    side_ = packSide(fast_);
}

}  // namespace game
