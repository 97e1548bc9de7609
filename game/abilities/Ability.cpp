#include "game/abilities/Ability.h"

#include "engine/core/Entity.h"
#include "engine/core/Log.h"
#include "game/abilities/AbilityManager.h"
#include "game/abilities/WeaponOwner.h"

namespace game {

Ability* Ability::of(engine::Entity& entity) {
    for (engine::Entity* e = &entity; e; e = e->parent()) {
        if (auto* weapon = e->getComponent<Ability>()) return weapon;
    }
    return nullptr;
}

const AbilityDetailData* Ability::ownerStats() const {
    if (onwerId == 0) {
        const auto& records = AbilityManager::Instance().abilityDataDic;
        auto it = records.find(abilityId);
        return it == records.end() ? nullptr : &it->second;
    }
    engine::Entity* owner = player.get();
    const WeaponOwner* partner = owner ? owner->getComponent<WeaponOwner>() : nullptr;
    return partner ? partner->ownerStats(abilityId) : nullptr;
}

void Ability::updateHitNum() {
    if (abilityId == 7 || abilityId == 8 || abilityId == 23) return;
    curHitNum += 1;
    const AbilityDetailData* stats = ownerStats();
    if (!stats) {
        // The weapon evolved (or its owner left) while this entity was in flight.
        if (onwerId == 0) engine::Log::info("Ability  40 ???  === {}", abilityId);
        entity().setActive(false);
        return;
    }
    if (curHitNum >= stats->hitNum) entity().setActive(false);
}

void Ability::onDisable() {
    onwerId = 0;
}

}  // namespace game
