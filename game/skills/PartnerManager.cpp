#include "game/skills/PartnerManager.h"

#include "engine/core/Log.h"

namespace game {

void PartnerManager::init() {
    partnerList.clear();
    skillLv = 1;
    engine::Log::debug("PartnerManager init: 伙伴尚未接入");
}

void PartnerManager::initFirst() {}

void PartnerManager::creatoPartner(int /*gameTime*/) {}

void PartnerManager::showPartnerSkill() {}

void PartnerManager::upLvAbility(int /*lv*/) {}

void PartnerManager::evolutionAbility() {}

void PartnerManager::selectPartner(int /*index*/) {}

}  // namespace game
