/*
 * Sets up the build at battle start, maintains the table of entries that can be offered, and opens
 * the level-up offer. initAbility resets the owned items, fills the luck table and grants the
 * hero's starting weapon. abilityUp then counts a level-up in upTimes and showAbilityUpLay turns
 * it into an offer, which switchAbility resolves. Until battle is set, no offer can be shown.
 */
#include "game/abilities/AbilityManager.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/abilities/TalentManager.h"
#include "game/tables/DbManager.h"

namespace game {

namespace {

void setTimeScale(float scale) {
    engine::World::current().time.timeScale = scale;
}

}  // namespace

void AbilityManager::initAbility(AbilityBattle& running) {
    isAd = false;
    abilityDic.clear();
    passiveDic.clear();
    abilityDataDic.clear();
    // Must precede initAbilitySysData, because isCanDealAbi reads the starting weapon from the
    // battle.
    battle = &running;
    initAbilitySysData();
    battle->updateHp();
    battle->updateSpeed();

    const int wisp = battle->heroData().wisp;
    const int upLv = TalentManager::Instance().abilitySysData.abi_upLv;
    // The talent adds its value to level 1: an upLv of 2 starts the weapon at level 3.
    const int level = upLv > 0 ? upLv + 1 : 1;
    abilityDic.set(wisp, level);
    // Replaces the luck initForward took from the record with hadLuck and reports the weapon to
    // the statistics.
    addNewAbilityChangeForward(wisp, 1);
    AbilityDetailData detail;
    // Replays each level from 1, since upLv applies only the step of the level it is given.
    for (int lv = 1; lv <= level; ++lv)
        detail.upLv(wisp, lv);
    abilityDataDic[wisp] = detail;
    battle->AddAbility(wisp, level);
    refreshPanel();
}

void AbilityManager::initAbilitySysData() {
    engine::Log::info("initAbilitySysData===========");
    baseAbilityLuckDic.clear();
    initForward();
    dealPassiveData();
}

void AbilityManager::initForward() {
    const DbManager& db = DbManager::Instance();
    for (const AbilityClass& record : db.abilityDB) {
        if (record.kind == 1 && isCanDealAbi(record.id)) {
            baseAbilityLuckDic.set({record.id, 1}, {record.forward, 0});
        }
    }
    for (const PassiveClass& record : db.passiveDB) {
        if (record.kind == 2 && isCanDealPass(record.id)) {
            baseAbilityLuckDic.set({record.id, 2}, {record.forward, 0});
        }
    }
}

// The starting weapon can be offered even if the account has not unlocked it.
bool AbilityManager::isCanDealAbi(int id) const {
    if (battle && battle->heroData().wisp == id) return true;
    return std::find(netBaseAbi.begin(), netBaseAbi.end(), id) != netBaseAbi.end();
}

bool AbilityManager::isCanDealPass(int id) const {
    return std::find(netBasePass.begin(), netBasePass.end(), id) != netBasePass.end();
}

void AbilityManager::addNewAbilityChangeForward(int id, int type) {
    baseAbilityLuckDic.set({id, type}, {hadLuck, 0});
    if (battle) battle->addNewAbi(id, type);
}

void AbilityManager::deleteRandById(int id, int type) {
    engine::Log::info("deleteRandById id === {}  type==={}", id, type);
    baseAbilityLuckDic.erase({id, type});
}

void AbilityManager::deleteRandOtherAbility() {
    // Walks the key list instead of the table because the loop erases from the table. Evolutions,
    // type 3, are kept.
    for (const normalAbility& key : baseAbilityLuckDic.keys()) {
        if (key.type == 1 && !abilityDic.contains(key.id)) baseAbilityLuckDic.erase(key);
    }
}

void AbilityManager::deleteRandOtherPassive() {
    for (const normalAbility& key : baseAbilityLuckDic.keys()) {
        if (key.type == 2 && !passiveDic.contains(key.id)) baseAbilityLuckDic.erase(key);
    }
}

void AbilityManager::refreshPanel() {
    if (battle) battle->updateAbilityPanel();
}

void AbilityManager::abilityUp() {
    upTimes += 1;
    showAbilityUpLay();
}

void AbilityManager::showAbilityUpLay() {
    if (!battle) {
        // No battle was set up (initAbility found no hero): nothing could be shown or picked, so the
        // level-up must not leave the world paused.
        engine::Log::error("showAbilityUpLay before initAbility");
        upTimes = 0;
        setTimeScale(1.f);
        return;
    }
    // The level-up stays counted in upTimes, and switchAbility opens the next offer after the
    // current pick.
    if (battle->isOfferShown()) return;
    display();
    if (!listData.empty()) {
        battle->showOffer(listData);
        return;
    }
    // With nothing to offer, no pick will come to resume the world, so all pending level-ups are
    // dropped and time restarts here.
    upTimes = 0;
    setTimeScale(1.f);
}

// Re-rolls without the isOfferShown check, as the panel may already be open, and without touching
// upTimes. An empty draw leaves the panel as it is with listData empty, so a pick then takes the
// out-of-range branch of switchAbility.
void AbilityManager::resetAbilityUpLay() {
    if (!battle) return;
    display();
    if (!listData.empty()) battle->showOffer(listData);
}

}  // namespace game
