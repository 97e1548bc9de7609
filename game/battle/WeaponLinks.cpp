/*
 * Answers the weapons' questions through the global pool and battle controller, giving nullptr or
 * zero kills while the one asked is absent, so a weapon must expect no entity.
 */
#include "game/battle/WeaponLinks.h"

#include "game/battle/ObjectPool.h"
#include "game/battle/gameManager.h"

namespace game {

engine::Entity* WeaponLinks::takeFromPool(std::string_view poolName) {
    return ObjectPool::Instance ? ObjectPool::Instance->GetObject(poolName) : nullptr;
}

int WeaponLinks::killCount() const {
    return gameManager::Instance ? gameManager::Instance->destroyEnemyCnt : 0;
}

WeaponLinks& WeaponLinks::shared() {
    static WeaponLinks links;  // stateless: every call looks the battle up afresh
    return links;
}

}  // namespace game
