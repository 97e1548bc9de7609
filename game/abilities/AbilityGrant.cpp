// Weapons handed out without offers, for development runs that look at every weapon.
#include "engine/core/Log.h"
#include "game/abilities/AbilityManager.h"
#include "game/tables/DbManager.h"

namespace game {

namespace {

// Serves both as the record's kind and as the entry type passed to the statistics and the luck
// table.
constexpr int kEvolvedKind = 3;

}  // namespace

// Every refusal happens before any state changes. A weapon already owned at or above the requested
// level keeps its level.
bool AbilityManager::grantWeapon(int id, int level) {
    const DbManager& db = DbManager::Instance();
    const AbilityClass* record = db.getAbilityDataById(id);
    if (battle == nullptr || record == nullptr || level < 1 || level > record->lvmax) {
        engine::Log::error("grantWeapon {}:{} 被拒绝: {}", id, level,
                           battle == nullptr   ? "战斗未开始"
                           : record == nullptr ? "abilityDB 中没有此武器"
                                               : "等级超出范围");
        return false;
    }
    if (!abilityDic.contains(id) && record->kind == kEvolvedKind) {
        bool baseOwned = false;
        for (const auto& [owned, lv] : abilityDic) {
            const AbilityClass* base = db.getAbilityDataById(owned);
            // The same uppen match that applyEvolution uses, so that call is certain to find a
            // base.
            baseOwned = baseOwned || (base != nullptr && base->uppen == id);
        }
        if (baseOwned) {
            applyEvolution(id);
        } else {
            // With no base to replace, the evolved form is recorded like a new weapon and reaches
            // the hero through AddAbility instead of updateAbilityS.
            abilityDic.set(id, 1);
            AbilityDetailData fresh;
            fresh.upLv(id, 1);
            abilityDataDic[id] = fresh;
            battle->addNewAbi(id, kEvolvedKind);
            deleteRandById(id, kEvolvedKind);
            battle->AddAbility(id, 1);
        }
    } else if (!abilityDic.contains(id)) {
        applyWeapon(id);
    }
    // Each branch above leaves the id in abilityDic, so find cannot return null here. applyWeapon
    // adds one level per call: going from 1 to 3 takes two calls.
    while (*abilityDic.find(id) < level)
        applyWeapon(id);
    refreshPanel();
    return true;
}

}  // namespace game
