/*
 * Works out the step that brings the hero to fighting distance from the first active boss in the
 * pool.
 */
#include "game/ui/battle/BossLook.h"

#include <cmath>

#include "engine/core/Entity.h"
#include "game/battle/ObjectPool.h"

namespace game {

std::optional<engine::Vec2> BossLook::fightSpot(engine::Vec2 hero, const ObjectPool* pool, int bossId) {
    if (pool == nullptr) return std::nullopt;
    const auto it = pool->monsterPool.find(bossId);
    if (it == pool->monsterPool.end()) return std::nullopt;
    for (const engine::Entity* boss : it->second) {
        if (!boss->activeInHierarchy()) continue;
        const engine::Vec2 toBoss = boss->position().xy() - hero;
        const float distance = toBoss.length();
        if (std::abs(distance - kFightDistance) <= kSlack || distance <= 0.f) return std::nullopt;
        // Scales the way to the boss: at 10 units the factor is 0.3, a step of 3 towards it; at 4
        // it is -0.75, a step of 3 away.
        return toBoss * ((distance - kFightDistance) / distance);
    }
    return std::nullopt;
}

}  // namespace game
