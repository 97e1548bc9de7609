#pragma once

#include <functional>

#include "engine/core/Component.h"
#include "engine/core/EntityRef.h"
#include "engine/ui/Button.h"
#include "game/battle/BattleScreen.h"

namespace game {

class upPanel;

// The battle screen ("Prefabs/Base/BattleUI") and the switchboard through which the battle opens its
// panels: the top bar, the skill banner, the partner bar, the revive offer, the level-up choice, the
// treasure box, the pause panel and the end panel, all children of the screen.
class BattleUI : public engine::Component, public BattleScreen {
public:
    engine::EntityRef upPanel;
    engine::EntityRef rewardPanel;
    engine::EntityRef gameOverPanel;
    engine::EntityRef heroSkillPanel;
    engine::EntityRef revivePanel;
    engine::Handle<engine::Button> adBtn;
    engine::Handle<engine::Button> cancleBtn;
    std::function<void()> showAd;  // the open revive offer's two actions
    std::function<void()> cancle;

    void awake() override;
    // Esc or the gamepad's start button opens the pause panel.
    void update() override;

    void setLvText(float curExp, float maxExp, int Lv) override;
    void updateDesNumUpPanel() override;
    void setGoldText(int curNum) override;
    void setSkillText(int curNum) override;
    void updateAbilityPanel() override;
    void showGameOverPanel() override;
    void showTreasureBox() override;
    // Opens the pause panel while the battle runs and nothing else holds it paused.
    void showPause();
    bool canPause() const;
    void Revive(std::function<void()> showAd, std::function<void()> cancle) override;
    bool isOfferShown() const override;
    void showOffer(const std::vector<ListItemData>& list) override;
    void ShowAd();
    void CancleBtn();
    engine::Entity* getPartnerTip() const override;

private:
    game::upPanel* topBar() const;
    // The top bar as found now (the battle's own calls look it up afresh).
    game::upPanel* currentTopBar() const;
};

}  // namespace game
