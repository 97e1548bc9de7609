// The pause panel of a running battle: what it shows, resuming, leaving, and the keys that open it.

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Log.h"
#include "engine/ui/UiSystem.h"
#include "game/abilities/AbilityManager.h"
#include "game/abilities/HeroTalentManager.h"
#include "game/abilities/TalentManager.h"
#include "game/battle/Player.h"
#include "game/battle/StatisticsManager.h"
#include "game/ui/battle/BattleUI.h"
#include "tests/game/ui/battle/PanelFixture.h"

namespace game::testing {
namespace {

// Works on the panel by calls and presses alone; the key tests below build on it and add real
// input.
class PausePanelTest : public PanelTest {
protected:
    BattleUI* battleScreen() { return screen->getComponent<BattleUI>(); }
};

// Gives the three sources of attributes different values, so that the sum on each line tells which
// sources went into it.
TEST_F(PausePanelTest, ThePauseButtonShowsTheBuildAndTheHerosAttributes) {
    AbilityManager& model = AbilityManager::Instance();
    model.abilityDic.set(3, 2);
    model.passiveDic.set(5, 3);
    AbilityDataClass& passives = model.abilitySysData;
    AbilityDataClass& bought = TalentManager::Instance().abilitySysData;
    AbilityDataClass& innate = HeroTalentManager::Instance().abilitySysData;
    // The three belong to shared managers and may carry values from the start of the battle.
    // Clearing them leaves nothing in the sums but what is set below.
    passives = bought = innate = AbilityDataClass{};
    // Experience takes all three sources: 0.1 + 0.05 + 0.02 shows as 17%. Attack takes the first
    // two: 0.1 + 0.05 is 15%.
    passives.experience_speed = 0.1;
    bought.experience_speed = 0.05;
    innate.experience_speed = 0.02;
    passives.percentage_ATK = 0.1;
    bought.percentage_ATK = 0.05;
    innate.percentage_ATK = 0.5;  // the hero talents' attack is not in this line
    // Defence is a plain number, not a share: 1 + 2 + 3 shows as 6.
    passives.DEF = 1;
    bought.DEF = 2;
    innate.DEF = 3;
    // The hero talents' part is left out of this line as well: 0.15 + 0.1 shows as 25%, where
    // adding 0.3 would give 55%.
    passives.CD = 0.15;
    bought.CD = 0.1;
    innate.CD = 0.3;
    passives.maximum_speed = 0.1;
    // Health shows 0.2 + 0.05 as 25%, and recovery 0.3 + 1 as 1.3, without a percent sign.
    passives.maximum_HP = 0.2;
    bought.maximum_HP = 0.05;
    passives.restore_HP = 0.3;
    innate.restore_HP = 1;
    Player* hero = gm->playerLogic();
    // Set straight on the hero, since the first two lines show its current figures and not the
    // sums above.
    hero->maxHp = 1320.f;
    hero->Speed = 11.5f;

    // Pressed only after the values are set, as the panel is filled when it opens. This goes
    // through the screen's own button, where other tests call showPause().
    press("upPanel/setBtn");
    EXPECT_TRUE(shown("battlePauseUI"));
    EXPECT_EQ(timeScale(), 0.f);
    // The expected texts are strings, not literals, because the third is made from the hero's own
    // data at run time.
    const struct {
        const char* line;
        std::string value;
    } lines[] = {
        {"item1", "1320"}, {"item2", "11.5"}, {"item3", std::to_string(hero->heroData.needs)},
        {"item4", "100"},  {"pass_1", "17%"}, {"pass_2", "15%"},
        {"pass_3", "6"},   {"pass_4", "25%"}, {"pass_5", "10%"},
        {"pass_6", "25%"}, {"pass_7", "1.3"},
    };
    for (const auto& l : lines)
        EXPECT_EQ(textAt(std::string("battlePauseUI/attLay/") + l.line + "/valueText"), l.value) << l.line;

    // The whip of the start, then the staff; the passive. Empty slots are hidden.
    EXPECT_EQ(spriteAt("battlePauseUI/abiLay/Image0/Image"), "Sprite2D/Ability_Spr/smallSpr/ability1");
    EXPECT_EQ(spriteAt("battlePauseUI/abiLay/Image1/Image"), "Sprite2D/Ability_Spr/smallSpr/ability3");
    EXPECT_EQ(textAt("battlePauseUI/abiLay/Image1/Text"), "2");
    // Two weapons fill slots 0 and 1, so slot 2 is the first empty one; for the single passive it
    // is slot 1.
    EXPECT_FALSE(shown("battlePauseUI/abiLay/Image2"));
    // Passives use a picture name of their own, "abilities5" against a weapon's "ability3", so
    // equal ids do not share a picture.
    EXPECT_EQ(spriteAt("battlePauseUI/passLay/Image0/Image"), "Sprite2D/Ability_Spr/smallSpr/abilities5");
    EXPECT_EQ(textAt("battlePauseUI/passLay/Image0/Text"), "3");
    EXPECT_FALSE(shown("battlePauseUI/passLay/Image1"));
}

// The mask behind the panel acts as a button. Closing by it must also set the time scale back to
// 1, or the battle would stay frozen with no panel on show.
TEST_F(PausePanelTest, TheBackgroundResumes) {
    battleScreen()->showPause();
    press("battlePauseUI/mask");
    EXPECT_FALSE(shown("battlePauseUI"));
    EXPECT_EQ(timeScale(), 1.f);
}

TEST_F(PausePanelTest, LeavingSendsTheReportAndShowsTheEndPanelWithTheClockStopped) {
    play(3.f);
    battleScreen()->showPause();
    // Read while paused and before leaving, so it is the second at which the battle stopped. Both
    // the clock and the reported living time must still equal it after five more seconds of
    // frames.
    const int second = gm->gameTime;
    // The capture has to exist before the press, as the report is logged during it.
    engine::LogCapture log;
    press("battlePauseUI/logoutBtn");
    EXPECT_FALSE(shown("battlePauseUI"));
    EXPECT_TRUE(shown("gameOverPanel"));
    EXPECT_TRUE(log.contains("SendEndData 00000000000"));
    EXPECT_EQ(timeScale(), 0.f);
    play(5.f);
    EXPECT_EQ(gm->gameTime, second);
    EXPECT_EQ(StatisticsManager::Instance().liveTime, second);
}

// Two refusals in one battle: first the level-up choice stands in the way, and then, with that
// choice made, the end of the battle does.
TEST_F(PausePanelTest, NoPauseOverAnotherPanelOrAfterTheEnd) {
    gm->levelUp(40.f);
    ASSERT_TRUE(shown("rewardPanel"));
    battleScreen()->showPause();
    EXPECT_FALSE(shown("battlePauseUI"));
    press("rewardPanel/Background/Ability1");
    gm->gameOver();
    battleScreen()->showPause();
    EXPECT_FALSE(shown("battlePauseUI"));
}

// The keys, through the UI as a player's keyboard or gamepad reaches it.
class PauseKeysTest : public PausePanelTest {
protected:
    // The script feeds keys into the app's input, and the UiSystem turns them into focus moves and
    // presses. The app gets bare pointers to both, so the fixture has to keep them alive while
    // frames run.
    void SetUp() override {
        PausePanelTest::SetUp();
        script = std::make_unique<engine::testing::ScriptedInput>(*app);
        app->addSystem(script.get());
        ui = std::make_unique<engine::UiSystem>(app->input(), app->renderer());
        app->addSystem(ui.get());
    }
    void TearDown() override {
        // Let go before the app is torn down, since it was built on the app's input and renderer.
        ui.reset();
        PausePanelTest::TearDown();
    }
    // A full press: down in one frame, up in the next. Without the release, a second press of the
    // same key, as in the Escape test, would not be a new one.
    void key(engine::Key k) {
        // The function runs later, inside frames(), so the key is captured by value.
        script->next = [k](engine::Input& in) { in.keyDown(k); };
        frames(1);
        script->next = [k](engine::Input& in) { in.keyUp(k); };
        frames(1);
    }

    std::unique_ptr<engine::testing::ScriptedInput> script;
    std::unique_ptr<engine::UiSystem> ui;
};

// The same key opens and closes the panel. It must still be heard at time scale 0, or a paused
// player could not get back.
TEST_F(PauseKeysTest, EscapeOrStartOpensThePausePanelAndGoesBack) {
    for (engine::Key k : {engine::Key::Escape, engine::Key::Pause}) {
        key(k);
        EXPECT_TRUE(shown("battlePauseUI")) << static_cast<int>(k);
        EXPECT_EQ(timeScale(), 0.f);
        key(k);
        EXPECT_FALSE(shown("battlePauseUI")) << static_cast<int>(k);
        EXPECT_EQ(timeScale(), 1.f);
    }
}

TEST_F(PauseKeysTest, ArrowsMoveTheFocusAndEnterPressesIt) {
    key(engine::Key::Escape);
    ASSERT_TRUE(shown("battlePauseUI"));
    // Opening the panel puts the focus on resume, so that a hasty Enter goes on with the battle
    // and does not leave it.
    EXPECT_EQ(ui->focus().focused(), part<engine::Button>("battlePauseUI/resumeBtn"));
    key(engine::Key::Left);  // the first step shows the focus where it is
    EXPECT_EQ(ui->focus().focused(), part<engine::Button>("battlePauseUI/resumeBtn"));
    EXPECT_TRUE(ui->focus().focused()->focused());
    // The second step is the first to move: from resume to the leave button on its left.
    key(engine::Key::Left);
    EXPECT_EQ(ui->focus().focused(), part<engine::Button>("battlePauseUI/logoutBtn"));
    engine::LogCapture log;
    key(engine::Key::Enter);
    EXPECT_TRUE(shown("gameOverPanel"));
    EXPECT_TRUE(log.contains("SendEndData 00000000000"));
    // The end panel has the keys now: its next page, then the way out.
    EXPECT_EQ(ui->focus().focused(), part<engine::Button>("gameOverPanel/panel1/nextBtn"));
    key(engine::Key::Escape);  // no way back from the end
    EXPECT_TRUE(shown("gameOverPanel"));
    EXPECT_FALSE(shown("battlePauseUI"));
    // Enter still works after the ignored Escape and turns to the second page.
    key(engine::Key::Enter);
    EXPECT_TRUE(shown("gameOverPanel/panel2"));
}

TEST_F(PauseKeysTest, TheLevelUpChoiceIsPickedByKeys) {
    gm->levelUp(40.f);
    ASSERT_TRUE(shown("rewardPanel"));
    key(engine::Key::Escape);  // swallowed: the choice must be made
    EXPECT_TRUE(shown("rewardPanel"));
    EXPECT_FALSE(shown("battlePauseUI"));
    EXPECT_EQ(ui->focus().focused(), part<engine::Button>("rewardPanel/Background/Ability1"));
    // Read before the pick, while the offer is still up. There may be a single choice, and then
    // there is no second button to move to.
    const size_t offered = AbilityManager::Instance().listData.size();
    // Two steps for one move, as on the pause panel: the first shows the focus on Ability1, the
    // second takes it to Ability2.
    key(engine::Key::Right);
    key(engine::Key::Right);
    if (offered >= 2) {
        EXPECT_EQ(ui->focus().focused(), part<engine::Button>("rewardPanel/Background/Ability2"));
    }
    // Whichever choice has the focus, picking it closes the panel and lets time run again.
    key(engine::Key::Enter);
    EXPECT_FALSE(shown("rewardPanel"));
    EXPECT_EQ(timeScale(), 1.f);
}

TEST_F(PauseKeysTest, TheReviveOfferIsAnsweredByKeys) {
    Player* hero = gm->playerLogic();
    // A hero still immune would not be hurt, so the immunity is put below zero before the blow.
    hero->immunityTime = -1.f;
    // The amount is damage: a thousand more than the health left, so the hero surely falls and the
    // offer comes up.
    hero->printPlayerHp(hero->curHp + 1000.f);
    ASSERT_TRUE(shown("revivePanel"));
    // The blow was dealt outside a frame; one frame lets the UiSystem notice the new panel and put
    // its focus there.
    frames(1);
    EXPECT_EQ(ui->focus().focused(), part<engine::Button>("revivePanel/ad"));
    // Escape answers the offer with a no, which leads to the end panel. The same press must not
    // open the pause panel too.
    key(engine::Key::Escape);  // back: give up
    EXPECT_FALSE(shown("revivePanel"));
    EXPECT_TRUE(shown("gameOverPanel"));
    EXPECT_FALSE(shown("battlePauseUI"));
}

}  // namespace
}  // namespace game::testing
