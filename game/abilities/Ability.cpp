/*
 * Carries a weapon shot through its life. launchFromPool takes an entity, stamps it with its owner
 * and activates it; the weapon's logic can then look up the owner's record, copy it into the shot
 * and draw further shots. Hits are counted against the same record until the entity is deactivated
 * back to its pool. Failed lookups go to WeaponServices and come back as nullptr, so callers must
 * check the result.
 */
#include "game/abilities/Ability.h"

#include <cmath>

#include "engine/core/Entity.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/abilities/AbilityManager.h"
#include "game/abilities/HeroTalentManager.h"
#include "game/abilities/TalentManager.h"
#include "game/abilities/WeaponOwner.h"
#include "game/abilities/WeaponTable.h"

namespace game {

Ability* Ability::of(engine::Entity& entity) {
    for (engine::Entity* e = &entity; e; e = e->parent()) {
        if (auto* weapon = e->getComponent<Ability>()) return weapon;
    }
    return nullptr;
}

WeaponOwner* Ability::owner() const {
    engine::Entity* e = player.get();
    return e ? e->getComponent<WeaponOwner>() : nullptr;
}

engine::Vec3 Ability::ownerPosition() const {
    engine::Entity* e = player.get();
    return e ? e->position() : entity().position();
}

// The pointer leads into the owner's live record, not to a copy, so look it up again instead of
// keeping it across frames.
const AbilityDetailData* Ability::ownerStats() const {
    if (onwerId == 0) {
        const auto& records = AbilityManager::Instance().abilityDataDic;
        auto it = records.find(abilityId);
        return it == records.end() ? nullptr : &it->second;
    }
    const WeaponOwner* partner = owner();
    return partner ? partner->ownerStats(abilityId) : nullptr;
}

const AbilityDetailData* Ability::statsOrReport() {
    // The player is tested first because ownerStats does not look at it when onwerId is 0: a shot
    // whose hero is gone would still find a record.
    const AbilityDetailData* stats = player.get() ? ownerStats() : nullptr;
    if (stats == nullptr)
        WeaponServices::Instance().report(abilityId,
                                          player.get() ? WeaponFault::NoStats : WeaponFault::NoOwner);
    return stats;
}

const AbilityDetailData* Ability::statsOrReturn() {
    const AbilityDetailData* stats = statsOrReport();
    if (stats == nullptr) returnToPool();
    return stats;
}

float Ability::rollDamage(const AbilityDetailData& stats) {
    // The percentages scale the roll and the talent ATK but not exAtk. With exAtk 2, a roll of
    // 12.5, ATK 3 and percent 0.5: 2 + 15.5 x 1.5 = 25.25, rounded up to 26.
    float r = engine::World::current().random.range(stats.minAtk, stats.maxAtk + 1.f);
    double percent = AbilityManager::Instance().abilitySysData.percentage_ATK +
                     TalentManager::Instance().abilitySysData.percentage_ATK;
    double atk = HeroTalentManager::Instance().abilitySysData.ATK;
    return static_cast<float>(std::ceil(stats.exAtk + (r + atk) * (1.0 + percent)));
}

float Ability::rangeOf(const AbilityDetailData& stats) {
    return static_cast<float>(stats.weapon_range + HeroTalentManager::Instance().abilitySysData.weapon_range);
}

void Ability::copyStats(const AbilityDetailData& stats, CopiedStats what) {
    damage = rollDamage(stats);
    weapons_num = stats.weapons_num + HeroTalentManager::Instance().abilitySysData.weapons_num;
    flay = stats.flay;
    ending = stats.ending;
    // Fields not asked for keep what they held, which on a reused entity can be an earlier shot's
    // values.
    if (what.criticalAndKnockBack) {
        twohurt = stats.twohurt * 100.f;
        hou = stats.hou;
    }
    if (what.hitInterval) hurtand = stats.hurtand;
}

void Ability::setUniformScale(float scale) {
    entity().setLocalScale({scale, scale});
}

engine::Entity* Ability::requiredChild(std::string_view name) {
    engine::Entity* child = entity().find(name);
    if (child == nullptr) WeaponServices::Instance().report(abilityId, WeaponFault::MissingChild, name);
    return child;
}

void Ability::returnToPool() {
    entity().setActive(false);
}

Ability* Ability::nextFromPool() {
    const WeaponEntry* row = weaponEntry(abilityId);
    if (row == nullptr) {
        WeaponServices::Instance().report(abilityId, WeaponFault::NoBehaviour);
        return nullptr;
    }
    return launchFromPool(*row, player, onwerId);
}

Ability* launchFromPool(const WeaponEntry& weapon, engine::EntityRef owner, int onwerId) {
    WeaponServices& services = WeaponServices::Instance();
    engine::Entity* shot = services.battle ? services.battle->takeFromPool(weapon.poolName) : nullptr;
    if (shot == nullptr) {
        services.report(weapon.id, WeaponFault::NoPool, weapon.poolName);
        return nullptr;
    }
    Ability* ability = shot->getComponent<Ability>();
    if (ability == nullptr) {
        services.report(weapon.id, WeaponFault::NoComponent, weapon.poolName);
        return nullptr;
    }
    // The owner is set before activation, so code that runs on enabling already sees this shot's
    // owner and not the previous one.
    ability->player = owner;
    ability->onwerId = onwerId;
    shot->setActive(true);
    return ability;
}

void Ability::updateHitNum() {
    if (abilityId == 7 || abilityId == 8 || abilityId == 23) return;
    curHitNum += 1;
    const AbilityDetailData* stats = ownerStats();
    if (!stats) {
        // The weapon evolved (or its owner left) while this entity was in flight.
        if (onwerId == 0) engine::Log::info("Ability  40 ???  === {}", abilityId);
        returnToPool();
        return;
    }
    // The count is raised before this test: with hitNum 3 the third hit ends the shot, and hitNum
    // 0 or 1 both end it on the first.
    if (curHitNum >= stats->hitNum) returnToPool();
}

void Ability::onDisable() {
    // From here the entity counts as the hero's, so a partner's shot must draw its next one before
    // it is deactivated.
    onwerId = 0;
}

}  // namespace game
