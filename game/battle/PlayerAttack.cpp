// The hero's firing loop and the weapons that stay on the hero.

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/abilities/Ability.h"
#include "game/abilities/AbilityManager.h"
#include "game/abilities/GuardingWeapon.h"
#include "game/abilities/WeaponTable.h"
#include "game/battle/Bonuses.h"
#include "game/battle/ObjectPool.h"
#include "game/battle/Player.h"
#include "game/skills/PartnerManager.h"

namespace game {

// Adds the frame's time to each pooled weapon's clock and fires those whose cooldown has run out.
// The CD bonus shortens the wait: with a coolTime of 2 and a bonus of 0.25, coolFactor is 0.75 and
// the weapon fires once its clock reaches 1.5.
void Player::attack() {
    AbilityManager& abilities = AbilityManager::Instance();
    float dt = engine::World::current().time.deltaTime;
    float coolFactor = 1.f - static_cast<float>(passivesAndTalents(&AbilityDataClass::CD));
    for (const auto& owned : abilities.abilityDic) {
        const WeaponEntry* weapon = weaponEntry(owned.first);
        if (weapon == nullptr) {
            WeaponServices::Instance().report(owned.first, WeaponFault::NoBehaviour);
            continue;
        }
        auto found = abilities.abilityDataDic.find(owned.first);
        // Guarding weapons act by themselves; their clock stays.
        if (weapon->poolName.empty() || found == abilities.abilityDataDic.end()) continue;
        AbilityDetailData& stats = found->second;
        stats.curTime += dt;
        if (stats.curTime < stats.coolTime * coolFactor) continue;
        // Reset before the launch, so a launch that yields nothing still costs a full cooldown.
        // Time past the threshold is dropped, not carried over, so a weapon fires at most once per
        // frame.
        stats.curTime = 0.f;
        if (Ability* shot = launchFromPool(*weapon, entity().ref(), 0))
            fireWeapon(*shot, *weapon, entity().position());
    }
}

// Sets up only weapons with the Level call, which are attached to the hero here and fired once at
// the given level. Any other weapon returns early.
void Player::AddAbility(int abilityId, int abilityLv) {
    const WeaponEntry* weapon = weaponEntry(abilityId);
    if (weapon == nullptr || weapon->call != WeaponCall::Level) return;
    Ability* ability = guardOn(entity(), *weapon);
    if (ability == nullptr) return;
    ability->player = entity().ref();
    fireWeapon(*ability, *weapon, entity().position(), abilityLv);
}

// The old weapon's entities are cleared before the new one is added at level 1, so the two never
// act together.
void Player::updateAbilityS(int baseID, int upId) {
    if (baseID == 7 || baseID == 8) {
        if (engine::Entity* shield = entity().find("ShieldCap")) {
            shield->setActive(false);  // it stops hurting now; the entity goes at the end of the frame
            shield->destroy();
        }
    } else if (ObjectPool::Instance != nullptr) {
        ObjectPool::Instance->AllReturnObjectAbility(baseID);
    }
    AddAbility(upId, 1);
    engine::Log::info("updateAbilityS === {}", upId);
    engine::Log::info("updateAbilityS heroData.wisp=== {}", heroData.wisp);
    if (baseID == heroData.wisp) PartnerManager::Instance().evolutionAbility();
}

}  // namespace game
