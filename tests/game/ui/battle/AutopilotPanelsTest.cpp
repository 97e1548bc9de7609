// The headless autopilot plays through the panels by their own buttons.

#include <gtest/gtest.h>

#include "game/abilities/AbilityManager.h"
#include "game/battle/BattleScreen.h"
#include "game/ui/battle/BattleAutopilot.h"
#include "tests/game/ui/battle/PanelFixture.h"

namespace game::testing {
namespace {

class AutopilotPanelsTest : public PanelTest {
protected:
    void SetUp() override {
        PanelTest::SetUp();
        app->addSystem(&autopilot);
    }
    void TearDown() override {
        app->removeSystem(&autopilot);
        PanelTest::TearDown();
    }
    BattleAutopilot autopilot;
};

TEST_F(AutopilotPanelsTest, ItPicksTheFirstChoiceAndOpensAndClosesABox) {
    gm->levelUp(40.f);
    ASSERT_TRUE(shown("rewardPanel"));
    const ListItemData first = AbilityManager::Instance().listData.front();
    frames(1);
    EXPECT_FALSE(shown("rewardPanel"));
    EXPECT_EQ(timeScale(), 1.f);
    const AbilityManager& model = AbilityManager::Instance();
    const int* level = first.type == 2 ? model.passiveDic.find(first.id) : model.abilityDic.find(first.id);
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(*level, first.lv);

    const int gold = gm->oneGameGoldNum;
    gm->battleUILogic()->showTreasureBox();
    frames(1);
    EXPECT_TRUE(shown("treasureBoxPanel/boxGoodsBg"));
    EXPECT_GT(gm->oneGameGoldNum, gold);
    frames(1);
    EXPECT_FALSE(shown("treasureBoxPanel"));
    EXPECT_EQ(timeScale(), 1.f);
}

TEST_F(AutopilotPanelsTest, AtAWindowThePlayerPressesThem) {
    autopilot.pressPanels = false;
    gm->levelUp(40.f);
    frames(3);
    EXPECT_TRUE(shown("rewardPanel"));
    EXPECT_EQ(timeScale(), 0.f);
}

}  // namespace
}  // namespace game::testing
