/*
 * Checks the battle controller's rules by calling its methods directly or by running frames of a
 * small world. The fixture gives each test a fresh App and controller, while AbilityManager and
 * DbManager are singletons that outlive it, so a test sets the rows and values it depends on. The
 * controller starts with timeScale at 0; tests that need running time, or that watch for a pause,
 * set it to 1 first.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/app/App.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Template.h"
#include "game/GameComponents.h"
#include "game/abilities/AbilityManager.h"
#include "game/battle/gameManager.h"
#include "game/net/ApiReplies.h"
#include "game/tables/DbManager.h"
#include "tests/game/abilities/AbilityFixture.h"
#include "tests/game/battle/DropRows.h"

namespace game {
namespace {

// The controller in a scene of fixture templates: a battle screen with only its clock text and skill
// banner, no hero component, no server.
class GameManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Resources::setRoots({GAME_BATTLE_FIXTURES});
        engine::Templates::clearCache();
        registerGameComponents();
        app = std::make_unique<engine::App>();
        gm = &app->world().createEntity("gameManager")->addComponent<gameManager>();
        // The singleton would otherwise carry a value such as the 0.5 experience_speed into the
        // next test and scale its gains.
        AbilityManager::Instance().abilitySysData = {};
    }
    void TearDown() override { app.reset(); }
    float timeScale() { return app->world().time.timeScale; }
    // Reads the text on the screen rather than gameTime, so the minutes and seconds format is
    // checked as well. Needs battleUI to be alive.
    std::string clock() {
        return gm->battleUI.get()->find("upPanel/PlayTimeText")->getComponent<engine::Text>()->text;
    }

    // Owns the world and with it the controller that gm points to, so gm dangles once TearDown has
    // reset it.
    std::unique_ptr<engine::App> app;
    gameManager* gm = nullptr;
};

TEST_F(GameManagerTest, WaitsWithTheWorldStillAndFindsItsScreen) {
    EXPECT_EQ(gameManager::Instance, gm);
    EXPECT_EQ(timeScale(), 0.f);
    EXPECT_EQ(gm->level, 1);
    EXPECT_FLOAT_EQ(gm->maxExperience, 40.f);
    EXPECT_EQ(gm->skillMonsterNum, 4000);
    ASSERT_TRUE(gm->battleUI.alive());
    EXPECT_FALSE(gm->battleUI.get()->activeSelf());
    EXPECT_TRUE(gm->HeroSkillPanel.alive());
    EXPECT_TRUE(gm->playTimeText);
}

TEST_F(GameManagerTest, OneLevelPerPickupWithTheLeftoverKept) {
    app->world().time.timeScale = 1.f;
    engine::LogCapture log;
    gm->levelUp(45.f);
    EXPECT_EQ(gm->level, 2);
    EXPECT_FLOAT_EQ(gm->experience, 5.f);
    EXPECT_FLOAT_EQ(gm->maxExperience, 120.f);
    EXPECT_TRUE(log.contains("level == 1"));

    gm->levelUp(200.f);  // 205 would cover levels 2 and 3: only one is taken
    EXPECT_EQ(gm->level, 3);
    // The 5 left over plus 200 makes 205; less the requirement of 120, 85 remain.
    EXPECT_FLOAT_EQ(gm->experience, 85.f);
    gm->levelUp(200.f);  // the next pickup takes the next level
    EXPECT_EQ(gm->level, 4);
    // 85 + 200 = 285, and level 3 takes 200 of it, which leaves 85 again.
    EXPECT_FLOAT_EQ(gm->experience, 85.f);
}

TEST_F(GameManagerTest, LevelUpPausesTheBattle) {
    testing::RecordingBattle battle;
    battle.hero.wisp = 1;
    DbManager::Instance().abilityDB = {testing::weapon(1, 6, 70)};
    AbilityManager& model = AbilityManager::Instance();
    model.initAbility(battle);
    for (auto& [key, value] : model.baseAbilityLuckDic)
        value.luck = 100;  // eligible whatever the roll: the offer is never empty
    app->world().time.timeScale = 1.f;
    // 39 of the 40 needed: no level, no offer and no pause, so it is the level-up that stops the
    // world and not the gain itself.
    gm->levelUp(39.f);
    EXPECT_EQ(timeScale(), 1.f);
    EXPECT_EQ(gm->level, 1);
    EXPECT_TRUE(battle.offers.empty());
    gm->levelUp(1.f);  // exactly the requirement
    EXPECT_EQ(gm->level, 2);
    EXPECT_FLOAT_EQ(gm->experience, 0.f);
    EXPECT_EQ(battle.offers.size(), 1u);
    EXPECT_EQ(timeScale(), 0.f);  // still while the offer waits for a pick
    EXPECT_EQ(model.upTimes, 1);
}

TEST_F(GameManagerTest, ExperienceSpeedScalesEveryGain) {
    AbilityManager::Instance().abilitySysData.experience_speed = 0.5;
    gm->levelUp(20.f);
    // 20 x (1 + 0.5) = 30, still under the first requirement of 40, so no level takes anything
    // from it.
    EXPECT_FLOAT_EQ(gm->experience, 30.f);
}

TEST_F(GameManagerTest, LevelThirtyOneNeedsLessThanThirty) {
    gm->level = 30;
    // Writing level directly leaves maxExperience at its old value; this call brings it in line
    // with level 30.
    gm->setCurMaxExp();
    EXPECT_FLOAT_EQ(gm->maxExperience, 3520.f);
    gm->experience = 3500.f;
    gm->levelUp(30.f);
    EXPECT_EQ(gm->level, 31);
    EXPECT_FLOAT_EQ(gm->maxExperience, 2000.f);
    // 3500 + 30 = 3530, less the 3520 of level 30, leaves 10.
    EXPECT_FLOAT_EQ(gm->experience, 10.f);
}

TEST_F(GameManagerTest, HundredthKillFiresTheSkillAndKillsDuringItDoNotCharge) {
    HeroClass hero;
    hero.id = 1;
    hero.needs = 100;
    DbManager::Instance().heroDB = {hero};
    gm->heroId = 1;
    // The counter runs down to the skill. It starts at 4000, so it is set to the hero row's needs
    // to make the hundredth kill the one that fires.
    gm->skillMonsterNum = 100;
    app->world().time.timeScale = 1.f;
    for (int i = 0; i < 99; ++i)
        gm->destroyEnemyCount();
    EXPECT_EQ(gm->skillMonsterNum, 1);
    EXPECT_FALSE(gm->isSkilling);
    gm->destroyEnemyCount();
    EXPECT_TRUE(gm->isSkilling);
    // Full again as soon as the skill starts, not when it ends.
    EXPECT_EQ(gm->skillMonsterNum, 100);
    EXPECT_TRUE(gm->HeroSkillPanel.get()->activeSelf());
    app->runFrames(240, 1.f / 60.f);  // 4 s of the skill
    for (int i = 0; i < 30; ++i)
        gm->destroyEnemyCount();
    EXPECT_EQ(gm->skillMonsterNum, 100);
    // Kills during the skill still count towards the total, 100 + 30; only the charge stands
    // still.
    EXPECT_EQ(gm->destroyEnemyCnt, 130);
    // 240 + 61 frames are 301/60, about 5.02 s; the frame beyond 300 keeps rounding from deciding
    // the result.
    app->runFrames(61, 1.f / 60.f);  // past 5 s
    EXPECT_FALSE(gm->isSkilling);
    gm->destroyEnemyCount();
    EXPECT_EQ(gm->skillMonsterNum, 99);
}

TEST_F(GameManagerTest, ClockTicksOnWholeSecondsDroppingTheRest) {
    app->world().time.timeScale = 1.f;
    app->runFrames(1, 0.7f);
    EXPECT_EQ(gm->gameTime, 0);
    app->runFrames(1, 0.7f);  // 1.4 s: one tick, the 0.4 s beyond it is dropped
    EXPECT_EQ(gm->gameTime, 1);
    EXPECT_FLOAT_EQ(gm->gameTimer, 0.f);
    EXPECT_EQ(clock(), "00:01");
    app->runFrames(1, 0.7f);
    // Had the 0.4 s been kept, the timer would now stand at 1.1 s and tick to 2; from zero it
    // holds only 0.7 s.
    EXPECT_EQ(gm->gameTime, 1);
}

TEST_F(GameManagerTest, BattleEndsByTimeAtFourteenMinutes) {
    app->world().time.timeScale = 1.f;
    // 838 s is 13:58, so the first frame of one second shows 13:59 and the second reaches 840 = 14
    // x 60.
    gm->gameTime = 838;
    app->runFrames(1, 1.f);
    EXPECT_EQ(clock(), "13:59");
    EXPECT_EQ(timeScale(), 1.f);
    app->runFrames(1, 1.f);
    EXPECT_EQ(gm->gameTime, 840);
    EXPECT_EQ(clock(), "14:00");
    EXPECT_EQ(timeScale(), 0.f);
    app->runFrames(5, 1.f);  // paused: the clock stands
    EXPECT_EQ(gm->gameTime, 840);
}

TEST_F(GameManagerTest, BreakableDropFollowsTheTableWithTheRunsRandom) {
    app->world().random.seed(42);
    gm->gameTime = 125;
    // No hero: the neutral luck 100 narrows nothing; second 125 gives the clock (9) at the end.
    constexpr testing::DropRow kRows[] = {{30, 4}, {40, 5}, {55, 7}, {65, 0}, {75, 6}, {85, 4}, {100, 9}};
    for (int i = 0; i < 50; ++i) {
        engine::LogCapture log;
        const int propId = gm->countDropPropId();
        ASSERT_EQ(log.lines().size(), 2u);
        const std::string& first = log.lines()[0];
        // The roll is made inside countDropPropId and seen only in its log, as the last word of
        // the first line. Changing that message breaks this test.
        const int r = std::stoi(first.substr(first.rfind(' ') + 1));
        EXPECT_GE(r, 1);
        EXPECT_LE(r, 100);
        EXPECT_EQ(propId, testing::dropByRows(r, kRows)) << r;
        EXPECT_TRUE(log.contains("countDropPropId random == propId" + std::to_string(propId)));
    }
}

TEST_F(GameManagerTest, RanPosIsFortyFromTheHeroInWholeDegrees) {
    for (int i = 0; i < 100; ++i) {
        const engine::Vec3 p = gm->ranPos();
        // There is no hero in this scene, so the circle is centred on the origin and the point's
        // own length is its distance.
        EXPECT_NEAR(p.xy().length(), 40.f, 1e-3f);
    }
}

TEST_F(GameManagerTest, StartIsAskedOnlyOnceTheTablesAreLoadedAndNoneWaits) {
    DbManager::Instance().isLoadEnd = false;
    gm->GameStart();
    // The flag marks a request under way, so a refused start must leave it false or the later one
    // would be blocked.
    EXPECT_FALSE(gm->isSendNet);
    gm->isSendNet = true;
    DbManager::Instance().isLoadEnd = true;
    engine::LogCapture log;
    gm->GameStart();  // one is waiting: nothing is posted
    EXPECT_FALSE(log.contains("startBattle"));
}

TEST_F(GameManagerTest, FailedStartReplyLetsThePlayerAskAgain) {
    gm->isSendNet = true;
    engine::LogCapture log;
    gm->onStartReply(false, StartBattleReply{}, nullptr);
    EXPECT_TRUE(log.contains("GamePost 1111111"));
    // With the flag cleared the next GameStart can post again; the world stays paused and the
    // screen hidden, as before the request.
    EXPECT_FALSE(gm->isSendNet);
    EXPECT_EQ(timeScale(), 0.f);
    EXPECT_FALSE(gm->battleUI.get()->activeSelf());
}

}  // namespace
}  // namespace game
