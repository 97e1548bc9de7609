// The end panel: the report sent once, its two pages, and leaving.

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "game/abilities/AbilityManager.h"
#include "game/battle/BattleScreen.h"
#include "game/battle/StatisticsManager.h"
#include "game/tables/DbManager.h"
#include "game/ui/battle/BattleUI.h"
#include "game/ui/battle/battlePauseUI.h"
#include "game/ui/battle/gameOverPanel.h"
#include "tests/game/ui/battle/PanelFixture.h"

namespace game::testing {
namespace {

// Time held is end minus start but at least 1, which also keeps the division from having a zero
// divisor. Damage per second drops its fraction: 95 over 10 seconds gives 9, and 8399 over 840,
// just under 10, also gives 9.
TEST(EndPanelSeconds, HeldAtLeastOneSecondAndDamagePerSecondInWholePoints) {
    const struct {
        int start, end, hurt, held, perSecond;
    } cases[] = {
        {0, 10, 95, 10, 9},   // 9.5 shows 9
        {12, 12, 40, 1, 40},  // gained and evolved in the same second
        {12, 13, 40, 1, 40}, {12, 14, 40, 2, 20}, {100, 840, 0, 740, 0}, {3, 843, 8399, 840, 9},
    };
    for (const auto& c : cases) {
        WispSdata w;
        w.startTime = c.start;
        w.endTime = c.end;
        w.hurtSum = c.hurt;
        EXPECT_EQ(gameOverPanel::secondsHeld(w), c.held) << c.start << ".." << c.end;
        EXPECT_EQ(gameOverPanel::damagePerSecond(w), c.perSecond) << c.start << ".." << c.end;
    }
}

class GameOverPanelTest : public PanelTest {
protected:
    // Counts the reports in the captured log, so it sees only those sent while that capture
    // exists.
    static long sent(const engine::LogCapture& log) { return count(log, "SendEndData 00000000000"); }
};

TEST_F(GameOverPanelTest, TheFirstPageListsPickupsBuildAndPartnersAndTheSecondTheFigures) {
    play(2.f);
    StatisticsManager& s = StatisticsManager::Instance();
    // Kind 4 twice and kind 7 once: two kinds, so two copies below, with the counts 2 and 1.
    s.updateProp(4);
    s.updateProp(4);
    s.updateProp(7);
    // The second argument is the type: 3 is added as a weapon and 2 as a passive. The whip is not
    // added here, as the hero starts with it.
    s.addNewAbi(3, 1);
    s.addNewAbi(2, 2);
    // With no partners, the partner list further down holds nothing but its hidden template.
    s.partnerList = {};
    gm->oneGameGoldNum = 77;
    gm->destroyEnemyCnt = 123;
    gm->gameOver();
    // Set after gameOver, so that ending the battle cannot overwrite them. They still reach the
    // second page because its rows are filled when the next button is pressed.
    s.wispDic[1].hurtSum = 95;
    s.wispDic[1].startTime = 0;
    s.wispDic[1].endTime = 10;

    ASSERT_TRUE(shown("gameOverPanel"));
    EXPECT_TRUE(shown("gameOverPanel/panel1"));
    EXPECT_FALSE(shown("gameOverPanel/panel2"));
    EXPECT_EQ(textAt("gameOverPanel/panel1/resultText"), "失败");
    engine::Entity* props = at("gameOverPanel/panel1/propScv/Viewport/Content");
    // The hidden template, then one copy per pickup kind in id order.
    ASSERT_EQ(props->childCount(), 3u);
    EXPECT_FALSE(props->child(0)->activeSelf());
    EXPECT_EQ(props->child(1)->find("Image")->getComponent<engine::Image>()->sprite,
              "Sprite2D/Prop_Spr/prop4");
    EXPECT_EQ(props->child(1)->find("Text")->getComponent<engine::Text>()->text, "2");
    EXPECT_EQ(props->child(2)->find("Text")->getComponent<engine::Text>()->text, "1");
    engine::Entity* equip = at("gameOverPanel/panel1/equipScv/Viewport/Content");
    // One hidden template and three owned things make four children.
    ASSERT_EQ(equip->childCount(), 4u);  // whip, staff, then the passive
    EXPECT_EQ(equip->child(3)->find("Image")->getComponent<engine::Image>()->sprite,
              "Sprite2D/Ability_Spr/smallSpr/abilities2");
    EXPECT_EQ(at("gameOverPanel/panel1/partnerScv/Viewport/Content")->childCount(), 1u);

    press("gameOverPanel/panel1/nextBtn");
    EXPECT_FALSE(shown("gameOverPanel/panel1"));
    EXPECT_TRUE(shown("gameOverPanel/panel2"));
    // Compared with the manager's own value, since the test does not fix how long the battle
    // lasted.
    EXPECT_EQ(textAt("gameOverPanel/panel2/timeText"), std::to_string(s.liveTime));
    EXPECT_EQ(textAt("gameOverPanel/panel2/goldText"), "77");
    EXPECT_EQ(textAt("gameOverPanel/panel2/killText"), "123");
    EXPECT_EQ(textAt("gameOverPanel/panel2/lvText"), "1");
    EXPECT_EQ(textAt("gameOverPanel/panel2/titleText"), DbManager::Instance().getMapClassById(1)->name);
    engine::Entity* rows = at("gameOverPanel/panel2/wispScv/Viewport/Content");
    // The hidden template, the whip and the staff: passives get no row of damage figures.
    ASSERT_EQ(rows->childCount(), 3u);
    engine::Entity* whip = rows->child(1);
    EXPECT_EQ(whip->find("nameText")->getComponent<engine::Text>()->text,
              DbManager::Instance().getAbilityDataById(1)->name);
    EXPECT_EQ(whip->find("hurtText")->getComponent<engine::Text>()->text, "95");
    EXPECT_EQ(whip->find("timeText")->getComponent<engine::Text>()->text, "10");
    // 95 damage over the 10 seconds set above is 9.5, shown as 9.
    EXPECT_EQ(whip->find("sHurtText")->getComponent<engine::Text>()->text, "9");
    EXPECT_EQ(whip->find("lvText")->getComponent<engine::Text>()->text, "1");
}

TEST_F(GameOverPanelTest, AWinIsShownAsOne) {
    // Must be set before gameOver, which fills in the result text.
    StatisticsManager::Instance().isKillBoss = true;
    // What the boss's death does: the report goes out with the boss killed.
    gm->gameOver();
    EXPECT_EQ(textAt("gameOverPanel/panel1/resultText"), "胜利");
}

TEST_F(GameOverPanelTest, TheReportGoesOutOnceHoweverOftenTheBattleIsLeft) {
    // The capture starts before the first way out, so that every report from here on is counted.
    engine::LogCapture log;
    auto* pause = part<battlePauseUI>("battlePauseUI");
    screen->getComponent<BattleUI>()->showPause();
    pause->logoutBattleCab();
    pause->logoutBattleCab();  // pressed twice before the panel went away
    // Two more ways to the end panel after the double press: through the battle's own logic and by
    // showing the panel directly. None of them may send the report again.
    gm->battleUILogic()->showGameOverPanel();
    part<gameOverPanel>("gameOverPanel")->showDetail();
    EXPECT_EQ(sent(log), 1);
    EXPECT_EQ(count(log, "LogData == start"), 1);
}

TEST_F(GameOverPanelTest, LeavingClearsTheStatisticsAndLoadsTheFirstSceneOnce) {
    gm->gameOver();
    // Makes sure there is something to clear, as the later check for 0 would otherwise prove
    // nothing.
    ASSERT_GT(StatisticsManager::Instance().heroId, 0);
    // By its entity: a fresh controller may well be built where the old one was freed.
    const engine::EntityRef ended = gm->entity().ref();
    // Started after gameOver, so its report is not in this log; the 0 expected at the end means
    // that leaving sends none of its own.
    engine::LogCapture log;
    press("gameOverPanel/panel1/nextBtn");
    press("gameOverPanel/panel2/restartBtn");
    // Pressed again before any frame has run, while the old scene is still there; the second press
    // must not upset the restart already asked for.
    press("gameOverPanel/panel2/restartBtn");
    EXPECT_EQ(StatisticsManager::Instance().heroId, 0);
    EXPECT_TRUE(StatisticsManager::Instance().wispDic.empty());
    // The change of scene happens while frames run, so the old controller's entity can only be
    // expected dead, and a new one in place, after them.
    frames(2);
    ASSERT_NE(gameManager::Instance, nullptr);
    EXPECT_FALSE(ended.alive());
    EXPECT_NE(gameManager::Instance->entity().ref(),
              ended);  // a fresh controller, waiting for the next battle
    EXPECT_FALSE(gameManager::Instance->isGameOver);
    // Time stands still until the next battle is begun.
    EXPECT_EQ(timeScale(), 0.f);
    EXPECT_EQ(sent(log), 0);
}

}  // namespace
}  // namespace game::testing
