// A partner's weapon: its hero's starting weapon, levelled and evolved with the hero's, fired through
// the same pool calls as the hero's loop.
#include "engine/core/Entity.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/abilities/Ability.h"
#include "game/abilities/AbilityManager.h"
#include "game/abilities/GuardingWeapon.h"
#include "game/abilities/TalentManager.h"
#include "game/abilities/WeaponTable.h"
#include "game/skills/Partner.h"
#include "game/skills/PartnerManager.h"
#include "game/tables/DbManager.h"

namespace game {

namespace {

bool isShield(int id) {
    return id == 7 || id == 8;
}

}  // namespace

const AbilityDetailData* Partner::ownerStats(int id) const {
    return id == abilityId ? &curAbilityDetailData : nullptr;
}

void Partner::AddAbility() {
    if (PartnerManager::Instance().isEvolution) {
        const AbilityClass* base = DbManager::Instance().getAbilityDataById(heroData.wisp);
        if (base != nullptr && base->uppen != 0) abilityId = base->uppen;
        abilityLv = 1;
        engine::Log::info("partner AddAbility == id =={}   lv == {}", abilityId, abilityLv);
    }
    curAbilityDetailData.upLv(abilityId, abilityLv);
    engine::Log::info("curAbilityDetailData == {}", curAbilityDetailData.maxAtk);
    if (!isShield(abilityId)) return;  // the others fire from attack; the laurel never for a partner
    const WeaponEntry* weapon = weaponEntry(abilityId);
    Ability* guard = weapon != nullptr ? guardOn(entity(), *weapon) : nullptr;
    if (guard == nullptr) return;
    guard->player = entity().ref();
    guard->onwerId = heroData.id;
    fireWeapon(*guard, *weapon, entity().position(), abilityLv);
}

void Partner::upLvAbility(int lv) {
    abilityLv = lv;
    for (int k = 1; k <= lv; ++k)
        curAbilityDetailData.upLv(abilityId, k);
}

void Partner::evolutionAbility() {
    engine::Log::info("heroData.wisp == {}", heroData.wisp);
    if (isShield(heroData.wisp)) {
        if (engine::Entity* shield = entity().find("ShieldCap")) {
            shield->setActive(false);  // it stops hurting now; the entity goes at the end of the frame
            shield->destroy();
        }
    } else if (PartnerBattle* battle = PartnerManager::Instance().battle) {
        battle->returnWeaponEntities(heroData.wisp);
    }
    AddAbility();
}

void Partner::attack() {
    const WeaponEntry* weapon = weaponEntry(abilityId);
    // The guards act by themselves; ids without a weapon fire nothing.
    if (weapon == nullptr || weapon->poolName.empty()) return;
    const double bonus =
        AbilityManager::Instance().abilitySysData.CD + TalentManager::Instance().abilitySysData.CD;
    const float coolDown = curAbilityDetailData.coolTime * static_cast<float>(1.0 - bonus);
    abilityCurTime += engine::World::current().time.deltaTime;
    if (abilityCurTime < coolDown) return;
    abilityCurTime = 0.f;
    if (Ability* shot = launchFromPool(*weapon, entity().ref(), heroData.id))
        fireWeapon(*shot, *weapon, entity().position());
}

}  // namespace game
