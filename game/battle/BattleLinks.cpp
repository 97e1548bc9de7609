/*
 * Connects the ability model to the running battle. initAbility hands the model a BattleLinks, and
 * its methods pass each request on to the hero, the battle screen, the statistics or the partners.
 * Hero and screen are found through gameManager on each call, so no pointer to them is kept
 * between battles. Without them, changes are dropped and queries give an empty, zero or false
 * answer.
 */
#include "game/battle/BattleLinks.h"

#include <memory>

#include "engine/core/Entity.h"
#include "engine/core/Log.h"
#include "game/abilities/AbilityManager.h"
#include "game/battle/BattleScreen.h"
#include "game/battle/Player.h"
#include "game/battle/StatisticsManager.h"
#include "game/battle/gameManager.h"
#include "game/skills/PartnerManager.h"

namespace game {

namespace {

Player* hero() {
    return gameManager::Instance ? gameManager::Instance->playerLogic() : nullptr;
}

BattleScreen* screen() {
    return gameManager::Instance ? gameManager::Instance->battleUILogic() : nullptr;
}

}  // namespace

void initAbility(AbilityManager& model) {
    if (!hero()) {
        engine::Log::error("initAbility: 战斗中没有英雄");
        return;
    }
    // Static, so the object is still there if the model holds on to the reference after this call.
    static BattleLinks links;  // stateless: every call looks the battle up afresh
    model.initAbility(links);
}

const HeroClass& BattleLinks::heroData() const {
    // The method returns a reference, so a lasting empty record stands in when there is no hero.
    // Otherwise the reference leads into the hero and must not outlive it.
    static const HeroClass none;
    Player* p = hero();
    return p ? p->heroData : none;
}

float BattleLinks::heroCurHp() const {
    Player* p = hero();
    // Without a hero the answer is 0, the same as for a hero with no health left.
    return p ? p->curHp : 0.f;
}

void BattleLinks::AddAbility(int abilityId, int abilityLv) {
    if (Player* p = hero()) p->AddAbility(abilityId, abilityLv);
}

void BattleLinks::updateAbilityS(int baseID, int upId) {
    if (Player* p = hero()) p->updateAbilityS(baseID, upId);
}

void BattleLinks::updateSpeed() {
    if (Player* p = hero()) p->updateSpeed();
}

void BattleLinks::updateMaxHp() {
    if (Player* p = hero()) p->updateMaxHp();
}

void BattleLinks::updateHp() {
    if (Player* p = hero()) p->updateHp();
}

void BattleLinks::addNewAbi(int id, int type) {
    // The statistics do not depend on a hero, so this is passed on even when there is none.
    StatisticsManager::Instance().addNewAbi(id, type);
}

void BattleLinks::upLvAbi(int id, int type, int lv) {
    StatisticsManager::Instance().upLvAbi(id, type, lv);
}

void BattleLinks::removeAbi(int id, int type) {
    StatisticsManager::Instance().removeAbi(id, type);
}

void BattleLinks::upLvAbility(int level) {
    PartnerManager::Instance().upLvAbility(level);
}

bool BattleLinks::isOfferShown() const {
    BattleScreen* ui = screen();
    return ui && ui->isOfferShown();
}

void BattleLinks::showOffer(const std::vector<ListItemData>& list) {
    BattleScreen* ui = screen();
    if (!ui) {
        engine::Log::error("showOffer: 战斗界面没有 rewardPanel");
        return;
    }
    ui->showOffer(list);
}

void BattleLinks::updateAbilityPanel() {
    if (BattleScreen* ui = screen()) ui->updateAbilityPanel();
}

}  // namespace game
