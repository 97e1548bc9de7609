/*
 * Brings battles to their different endings and checks that each ending takes effect once and
 * leaves nothing behind. A test arranges the fatal moment, steps the app in short frames or calls
 * the ending directly, then reads the time scale, the end and revive panels and the number of
 * report lines in the captured log. The buff and wave managers are singletons that outlive a
 * scene, so buffs are cleared before each battle starts and the last test looks for leftovers in a
 * second battle.
 */
#include <gtest/gtest.h>

#include <functional>
#include <utility>

#include "engine/core/Log.h"
#include "game/battle/BuffManager.h"
#include "game/battle/MapLevelManager.h"
#include "game/battle/Player.h"
#include "game/ui/battle/BattleUI.h"
#include "game/ui/battle/battlePauseUI.h"
#include "tests/game/battle/StartSceneFixture.h"

namespace game {
namespace {

constexpr float kFrame = 1.f / 50.f;
constexpr const char* kReportSent = "SendEndData 00000000000";
constexpr int kBiter = 4;  // atk 3

class BattleEndTest : public testing::StartSceneTest {
protected:
    void SetUp() override {
        StartSceneTest::SetUp();
        BuffManager::Instance().OnDestory();
        start(1, 1);
        // A value below zero leaves the hero no immunity, so a bite counts from the first frame.
        hero()->immunityTime = -1.f;
    }
    void TearDown() override {
        // A running ad timer withholds the revive offer, so it goes back to zero before the base
        // class tears the scene down.
        if (GameEntry::Instance != nullptr) GameEntry::Instance->adTimer = 0.f;
        StartSceneTest::TearDown();
    }
    Player* hero() { return gm->playerLogic(); }
    BattleUI* ui() { return dynamic_cast<BattleUI*>(gm->battleUILogic()); }
    bool endPanelOpen() { return ui()->gameOverPanel.get()->activeSelf(); }
    bool reviveOfferOpen() { return ui()->revivePanel.get()->activeSelf(); }
    void frames(int n) { app->runFrames(n, kFrame); }
    // Monsters standing on the hero: they all bite in the same physics step.
    void horde(int n) {
        for (int i = 0; i < n; ++i)
            spawn(kBiter, gm->player.get()->position());
    }
    void runUntilPaused() {
        // A failed ASSERT returns from this helper only, so the calling test still goes on to its
        // own checks.
        ASSERT_TRUE(app->runUntil([&] { return app->world().time.timeScale == 0.f; }, 100, kFrame));
    }
};

TEST_F(BattleEndTest, AHordeBitingTheHeroToDeathEndsTheBattleOnce) {
    GameEntry::Instance->adTimer = 12.f;  // no revive on offer
    // One bite of 3 leaves 1 - 3 = -2 health and a second would leave -5, so the exact value
    // checked below tells how many bites counted.
    hero()->curHp = 1.f;
    engine::LogCapture log;
    horde(8);
    runUntilPaused();
    // A few more frames after the pause give a second ending the chance to show up in the count.
    frames(5);
    EXPECT_FLOAT_EQ(hero()->curHp, -2.f);  // one bite, the others find the hero dead
    EXPECT_TRUE(endPanelOpen());
    EXPECT_FALSE(reviveOfferOpen());
    EXPECT_EQ(count(log, kReportSent), 1);
}

TEST_F(BattleEndTest, EachDeathOffersTheReviveOnceAndARevivedHeroDiesAgain) {
    hero()->curHp = 1.f;
    engine::LogCapture log;
    horde(8);
    runUntilPaused();
    EXPECT_FLOAT_EQ(hero()->curHp, -2.f);
    EXPECT_TRUE(reviveOfferOpen());
    EXPECT_FALSE(endPanelOpen());
    // While the revive is on offer the battle is not over, so nothing has been reported yet.
    EXPECT_EQ(count(log, kReportSent), 0);

    hero()->revive();
    ui()->revivePanel.get()->setActive(false);  // as the watched video closes it
    // 160 frames of 0.02 s make 3.2 s.
    frames(160);                                // past the three seconds of immunity, the horde biting
    // The hero must still be alive here, or the next pause would not come from a second death.
    ASSERT_GT(hero()->curHp, 0.f);
    hero()->curHp = 1.f;
    runUntilPaused();
    frames(5);
    EXPECT_LE(hero()->curHp, 0.f);
    EXPECT_FALSE(reviveOfferOpen());  // within a minute of the last revive
    EXPECT_TRUE(endPanelOpen());
    EXPECT_EQ(count(log, kReportSent), 1);
}

TEST_F(BattleEndTest, BossDeathAndTheLastSecondInOneFrameEndTheBattleOnce) {
    EnemyController* boss = spawn(gm->curMapDB.boss, {10.f, 0.f, 0.f});
    frames(1);
    gm->gameTime = gameManager::kBattleSeconds - 1;
    // Half a frame short of a full second is 1 - 0.01 = 0.99, so one step of 0.02 s passes 1 and
    // brings gameTime to its last second.
    gm->gameTimer = 1.f - kFrame / 2.f;
    engine::LogCapture log;
    boss->playDie();  // killed in the physics step; the frame's clock step follows
    gm->playTime();
    // Shows that the clock really reached its end after the boss died, so a second ending had its
    // chance.
    EXPECT_EQ(gm->gameTime, gameManager::kBattleSeconds);
    EXPECT_TRUE(endPanelOpen());
    EXPECT_EQ(count(log, kReportSent), 1);
}

TEST_F(BattleEndTest, NothingOfABattleRunsOnIntoTheNext) {
    // The endings look up gm and hero() through the fixture when they are called, not when they
    // are listed, so each one acts on the battle running at that moment.
    const std::pair<const char*, std::function<void()>> ends[] = {
        {"boss death",
         [&] {
             spawn(gm->curMapDB.boss, {10.f, 0.f, 0.f})->playDie();
         }},
        {"defeat",
         [&] {
             GameEntry::Instance->adTimer = 12.f;
             hero()->printPlayerHp(1e6f);
         }},
        {"victory",
         [&] {
             gm->gameTime = gameManager::kBattleSeconds - 1;
             gm->gameTimer = 1.f - kFrame / 2.f;
             frames(1);
         }},
        {"leaving from pause",
         [&] { ui()->entity().find("battlePauseUI")->getComponent<battlePauseUI>()->logoutBattleCab(); }},
    };
    BuffManager& buffs = BuffManager::Instance();
    MapLevelManager& waves = MapLevelManager::Instance();
    for (const auto& [name, end] : ends) {
        SCOPED_TRACE(name);
        // 100 s is far longer than a round lasts, so a buff that is gone later was cleared and did
        // not just expire.
        buffs.AddBuff(BuffType::FrozenMove, {BuffType::FrozenMove, 100.f, 0.f});
        frames(1);
        buffs.AddBuff(BuffType::AddHurt, {BuffType::AddHurt, 100.f, 50.f});  // still pending
        waves.creatoSS({0.f, 30.f, 0.f}, 40, 1);                             // a formation marching in
        frames(2);
        // Without these two checks the empty lists and the idle tween after the ending would prove
        // nothing.
        ASSERT_TRUE(buffs.FrozenMove());
        ASSERT_TRUE(app->world().tweens().isActive(waves.tweener));

        engine::LogCapture log;
        end();
        EXPECT_EQ(app->world().time.timeScale, 0.f);
        EXPECT_TRUE(endPanelOpen());
        EXPECT_EQ(count(log, kReportSent), 1);
        EXPECT_TRUE(buffs.buffs.empty());
        EXPECT_TRUE(buffs.addBuffs.empty());
        EXPECT_FALSE(app->world().tweens().isActive(waves.tweener));

        loadStartScene();
        // The defeat round set this timer to 12, which must not carry over into the next round.
        GameEntry::Instance->adTimer = 0.f;
        start(1, 1);
        hero()->immunityTime = -1.f;
        frames(50);
        EXPECT_FALSE(buffs.FrozenMove());
        EXPECT_FLOAT_EQ(buffs.AddHurt(), 0.f);
        EXPECT_FALSE(app->world().tweens().isActive(waves.tweener));
    }
}

}  // namespace
}  // namespace game
