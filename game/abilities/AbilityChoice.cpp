// Applying a picked entry and the luck update that follows every pick.
#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/abilities/AbilityManager.h"
#include "game/tables/DbManager.h"

namespace game {

// Resolves one pending level-up with the entry at index sortId of listData: the matching apply
// method changes the build, then updateForward shifts the luck. upTimes drops first, clamped at 0,
// so it also drops for an index out of range.
void AbilityManager::switchAbility(int sortId) {
    engine::Log::info("sortId == {}", sortId);
    upTimes = std::max(0, upTimes - 1);
    if (!battle) {
        engine::Log::error("switchAbility before initAbility");
        return;
    }
    if (sortId < 0 || sortId >= static_cast<int>(listData.size())) {
        // A pick on a panel whose re-roll drew nothing: the level-up passes without a choice.
        engine::Log::warn("sortId == {} 不在选项中 (共 {} 项)", sortId, listData.size());
    } else {
        const ListItemData entry = listData[sortId];
        switch (entry.type) {
            case 1:
                applyWeapon(entry.id);
                break;
            case 2:
                applyPassive(entry.id);
                break;
            case 3:
                applyEvolution(entry.id);
                break;
            default:
                break;
        }
        updateForward(entry.id, entry.type);
    }
    // Several level-ups can be waiting: entering with upTimes 2 leaves 1, so the world stays
    // paused and another offer is drawn. showAbilityUpLay returns early while the panel still
    // counts as shown.
    if (upTimes > 0) {
        engine::World::current().time.timeScale = 0.f;
        showAbilityUpLay();
    }
}

void AbilityManager::applyWeapon(int id) {
    const AbilityClass* record = DbManager::Instance().getAbilityDataById(id);
    int level = 1;
    // find yields a pointer into the map, so the increment below changes the stored level itself.
    if (int* owned = abilityDic.find(id)) {
        level = ++*owned;
        battle->upLvAbi(id, 1, level);
        // At its highest level the weapon leaves the luck table, so no later draw can offer it.
        if (record && level == record->lvmax) deleteRandById(id, 1);
        if (id == battle->heroData().wisp) battle->upLvAbility(level);
    } else {
        abilityDic.set(id, 1);
        battle->addNewAbi(id, 1);
        refreshPanel();
        // The fourth weapon fills the build: unowned weapons leave the table and only owned ones
        // can still come up.
        if (abilityDic.size() > 3) deleteRandOtherAbility();
    }
    // upLv adds just one level's step, so an owned weapon keeps its record and a new one starts
    // from level 1.
    auto detail = abilityDataDic.find(id);
    if (detail != abilityDataDic.end()) {
        detail->second.upLv(detail->second.abilityId, level);
        battle->AddAbility(id, level);
    } else {
        AbilityDetailData fresh;
        fresh.upLv(id, 1);
        abilityDataDic[id] = fresh;
        battle->AddAbility(id, 1);
    }
}

void AbilityManager::applyPassive(int id) {
    const PassiveClass* record = DbManager::Instance().getPassiveDataById(id);
    if (int* owned = passiveDic.find(id)) {
        const int level = ++*owned;
        battle->upLvAbi(id, 2, level);
        if (record && level == record->lvmax) deleteRandById(id, 2);
    } else {
        passiveDic.set(id, 1);
        battle->addNewAbi(id, 2);
        refreshPanel();
        if (passiveDic.size() > 3) deleteRandOtherPassive();
    }
    // Runs after both branches, once passiveDic holds the new level.
    dealPassiveData();
}

void AbilityManager::applyEvolution(int id) {
    const DbManager& db = DbManager::Instance();
    int base = 0;
    // The base is the owned weapon whose record names this id in uppen. It must be found before
    // replaceKey takes it out of abilityDic.
    for (const auto& [owned, level] : abilityDic) {
        const AbilityClass* record = db.getAbilityDataById(owned);
        if (record && record->uppen == id) base = owned;
    }
    battle->removeAbi(base, 1);
    abilityDic.replaceKey(base, id, 1);
    abilityDataDic.erase(base);
    AbilityDetailData evolved;
    evolved.upLv(id, 1);
    abilityDataDic[id] = evolved;
    battle->updateAbilityS(base, id);
    battle->addNewAbi(id, 3);
    // An evolution is taken once, so its type 3 entry goes.
    deleteRandById(id, 3);
    refreshPanel();
}

void AbilityManager::updateForward(int id, int type) {
    engine::Log::info("updateForward id == {}  type == {}", id, type);
    // The picked entry is removed first so that the noChoose penalty below misses it.
    showedAbilicty.erase({id, type});
    const std::vector<normalAbility> snapshot = baseAbilityLuckDic.keys();
    for (const normalAbility& key : snapshot) {
        normalAbilityValue& value = *baseAbilityLuckDic.find(key);
        value.luck += hadLuck;
        value.isDeal = 0;
    }
    auto raise = [this](normalAbility key, int amount) {
        if (normalAbilityValue* value = baseAbilityLuckDic.find(key)) {
            value->luck += amount;
            value->isDeal = 1;
        }
    };
    // With the default amounts, an owned entry gains 10 + 10 = 20, and an unowned one that was
    // drawn but passed over gains 10 - 5 = 5. Keys no longer in the table are skipped by raise.
    for (const auto& [weapon, level] : abilityDic)
        raise({weapon, 1}, hadLuck);
    for (const auto& [passive, level] : passiveDic)
        raise({passive, 2}, hadLuck);
    for (const auto& [key, value] : showedAbilicty)
        raise(key, noChoose);
    for (const normalAbility& key : snapshot) {
        normalAbilityValue* value = baseAbilityLuckDic.find(key);
        // Only entries neither owned nor drawn still have isDeal 0. The test uses the luck already
        // raised by hadLuck: at roll 60, luck 45 becomes 55 and then 70, while luck 50 becomes 60
        // and stays there.
        if (value && value->isDeal == 0 && value->luck < curRandNum) {
            value->luck += lessLuck;
            value->isDeal = 1;
        }
    }
}

}  // namespace game
