#pragma once

#include <functional>
#include <vector>

#include "game/abilities/ListItemData.h"

namespace engine {
class Entity;
}

namespace game {

// What the battle asks of its screen ("Prefabs/Base/BattleUI"): the top bar, the level bar, the
// revive offer, the level-up choice, the treasure box and the end panel. The battle screen component
// implements it; the battle finds it on the screen it instantiates and never includes the screens.
class BattleScreen {
public:
    virtual ~BattleScreen() = default;

    virtual void setLvText(float curExp, float maxExp, int Lv) = 0;
    virtual void updateDesNumUpPanel() = 0;
    virtual void setGoldText(int curNum) = 0;
    virtual void setSkillText(int curNum) = 0;
    // The top bar's owned-ability icons.
    virtual void updateAbilityPanel() = 0;
    virtual void showGameOverPanel() = 0;
    virtual void showTreasureBox() = 0;
    // Opens the revive offer; the battle is already paused.
    virtual void Revive(std::function<void()> showAd, std::function<void()> cancle) = 0;
    // The level-up choice panel "rewardPanel": whether it is open, and opening it with an offer.
    virtual bool isOfferShown() const = 0;
    virtual void showOffer(const std::vector<ListItemData>& list) = 0;
    // The partners' off-screen pointer "partnerTipPanel/partnerTip0", or nullptr.
    virtual engine::Entity* getPartnerTip() const = 0;
};

}  // namespace game
