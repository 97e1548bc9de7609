/*
 * Carries the upgrade model's requests to the running battle: the hero, the statistics, the
 * partners and the battle screen. The hero and the screen are looked up again on every call
 * instead of being stored, so a missing one turns the call into a no-op or a default value. The
 * argument-free initAbility creates the link object and hands it to the manager.
 */
#include "game/abilities/BattleLinks.h"

#include <memory>

#include "engine/core/Entity.h"
#include "engine/core/Log.h"
#include "game/abilities/AbilityManager.h"
#include "game/battle/Player.h"
#include "game/battle/StatisticsManager.h"
#include "game/battle/gameManager.h"
#include "game/skills/PartnerManager.h"
#include "game/ui/battle/BattleUI.h"
#include "game/ui/battle/rewardPanel.h"
#include "game/ui/battle/upPanel.h"

namespace game {

namespace {

Player* hero() {
    return gameManager::Instance ? gameManager::Instance->playerLogic() : nullptr;
}

// Gives null if the game manager, the battle UI or the named child is missing, so callers need one
// check.
engine::Entity* screenPart(std::string_view path) {
    BattleUI* ui = gameManager::Instance ? gameManager::Instance->battleUILogic() : nullptr;
    return ui ? ui->entity().find(path) : nullptr;
}

}  // namespace

void AbilityManager::initAbility() {
    // Without a hero the setup stops before anything is reset, and battle keeps its previous
    // value.
    if (!hero()) {
        engine::Log::error("initAbility: 战斗中没有英雄");
        return;
    }
    // The manager owns the links and reuses them for later battles; battle points at this object,
    // so it must stay alive as long as that pointer is used.
    if (!links_) links_ = std::make_unique<BattleLinks>();
    initAbility(*links_);
}

const HeroClass& BattleLinks::heroData() const {
    // Static because the method returns a reference, which must remain valid after the call when
    // there is no hero.
    static const HeroClass none;
    Player* p = hero();
    return p ? p->heroData : none;
}

float BattleLinks::heroCurHp() const {
    Player* p = hero();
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

// The statistics and partners are singletons, so these calls need no hero check.
void BattleLinks::addNewAbi(int id, int type) {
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
    engine::Entity* panel = screenPart("rewardPanel");
    // A missing panel counts as not shown, so showAbilityUpLay goes on to showOffer, which logs
    // the error.
    return panel && panel->activeSelf();
}

void BattleLinks::showOffer(const std::vector<ListItemData>& list) {
    engine::Entity* panel = screenPart("rewardPanel");
    if (!panel) {
        engine::Log::error("showOffer: 战斗界面没有 rewardPanel");
        return;
    }
    // isOfferShown reads this flag, so further level-ups only add to upTimes until the panel is
    // inactive again.
    panel->setActive(true);
    if (auto* choice = panel->getComponent<rewardPanel>()) choice->updateLay(list);
}

void BattleLinks::updateAbilityPanel() {
    engine::Entity* bar = screenPart("upPanel");
    if (auto* top = bar ? bar->getComponent<upPanel>() : nullptr) top->updateAbilityPanel();
}

}  // namespace game
