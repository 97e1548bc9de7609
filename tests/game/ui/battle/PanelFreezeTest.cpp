// While a panel is open the battle stands still: no monster moves, no clock or timer advances and
// nothing spawns.

#include <gtest/gtest.h>

#include <vector>

#include "game/battle/BattleScreen.h"
#include "game/battle/MapLevelManager.h"
#include "game/ui/battle/BattleUI.h"
#include "tests/game/ui/battle/PanelFixture.h"

namespace game::testing {
namespace {

// Each test opens a panel, compares two snapshots taken four seconds apart, and where the panel
// can be closed, checks that the battle goes on afterwards.
class PanelFreezeTest : public PanelTest {
protected:
    // A running battle a few seconds in, with monsters near the hero.
    void SetUp() override {
        PanelTest::SetUp();
        // The battle runs first so that its clock and spawning are under way. Six monsters are
        // then set at x = 10, 13, up to 25, and half a second more gets them moving before any
        // panel opens.
        play(3.f);
        for (int i = 0; i < 6; ++i)
            monsters.push_back(spawn(1, {10.f + 3.f * static_cast<float>(i), 5.f, 0.f}));
        play(0.5f);
    }
    // Values copied at one moment, not pointers into the battle, so that an earlier snapshot stays
    // as it was while frames run on.
    struct Snapshot {
        std::vector<engine::Vec3> at;
        int gameTime = 0;
        float gameTimer = 0.f;
        int spawned = 0;
        float skillingTime = 0.f;
        engine::Vec3 hero;
    };
    // Positions are stored in the order of `monsters`, so index i means the same monster in two
    // snapshots.
    Snapshot snapshot() {
        Snapshot s;
        for (EnemyController* m : monsters)
            s.at.push_back(m->entity().position());
        s.gameTime = gm->gameTime;
        s.gameTimer = gm->gameTimer;
        s.spawned = MapLevelManager::Instance().spawnedTotal;
        s.skillingTime = gm->skillingTime;
        s.hero = gm->player.get()->position();
        return s;
    }
    // Needs the panel already open. The frames go on for four seconds of real time, 240 of them,
    // so anything still driven by real time would show up.
    void expectFrozenFor(const char* panel) {
        ASSERT_TRUE(shown(panel)) << panel;
        const Snapshot before = snapshot();
        play(4.f);
        const Snapshot after = snapshot();
        for (size_t i = 0; i < before.at.size(); ++i) {
            // Compared exactly, without a tolerance: a stopped battle adds nothing, and even a
            // tiny drift would mean that something still runs.
            EXPECT_EQ(after.at[i].x, before.at[i].x) << panel << " monster " << i;
            EXPECT_EQ(after.at[i].y, before.at[i].y) << panel << " monster " << i;
        }
        EXPECT_EQ(after.gameTime, before.gameTime) << panel;
        // gameTime is a whole number and could hide a small advance; the float timer shows it.
        EXPECT_EQ(after.gameTimer, before.gameTimer) << panel;
        EXPECT_EQ(after.spawned, before.spawned) << panel;
        EXPECT_EQ(after.hero.x, before.hero.x) << panel;
        EXPECT_EQ(after.hero.y, before.hero.y) << panel;
    }
    // The monsters still move once the battle runs again, so the check above means something.
    void expectRunning() {
        // One second is enough for the whole-number clock to step. A single monster moving on
        // either axis will do, as others may be standing still.
        const Snapshot before = snapshot();
        play(1.f);
        const Snapshot after = snapshot();
        EXPECT_GT(after.gameTime, before.gameTime);
        bool moved = false;
        for (size_t i = 0; i < before.at.size(); ++i)
            moved = moved || after.at[i].x != before.at[i].x || after.at[i].y != before.at[i].y;
        EXPECT_TRUE(moved);
    }

    std::vector<EnemyController*> monsters;
};

// The panel closes by a choice being made, so the first ability is pressed to let the battle go
// on.
TEST_F(PanelFreezeTest, TheLevelUpChoiceHoldsTheBattle) {
    gm->levelUp(40.f);
    expectFrozenFor("rewardPanel");
    press("rewardPanel/Background/Ability1");
    expectRunning();
}

// Opening the box must not release the battle, so the freeze is checked again after the press. The
// button beneath the goods ends it.
TEST_F(PanelFreezeTest, TheTreasureBoxHoldsTheBattleClosedAndOpen) {
    gm->battleUILogic()->showTreasureBox();
    expectFrozenFor("treasureBoxPanel");
    press("treasureBoxPanel/boxBg/box");
    expectFrozenFor("treasureBoxPanel");
    press("treasureBoxPanel/boxGoodsBg/Button");
    expectRunning();
}

TEST_F(PanelFreezeTest, ThePausePanelHoldsTheBattle) {
    screen->getComponent<BattleUI>()->showPause();
    expectFrozenFor("battlePauseUI");
    press("battlePauseUI/mask");
    expectRunning();
}

// Turning to the second page must not restart the clock either. No expectRunning() follows, since
// a finished battle does not go on.
TEST_F(PanelFreezeTest, TheEndPanelHoldsTheBattleForGood) {
    gm->gameOver();
    expectFrozenFor("gameOverPanel");
    press("gameOverPanel/panel1/nextBtn");
    expectFrozenFor("gameOverPanel");
}

}  // namespace
}  // namespace game::testing
