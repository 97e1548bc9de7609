/*
 * Checks how a boss gains special skills as its health falls, by hitting a spawned boss for
 * measured amounts and listing the skill ids its manager holds. Each hit starts from the health
 * the last one left, so the order of hits matters. The last test also lets time run, to see a
 * gained skill wait and then fire.
 */
#include <gtest/gtest.h>

#include "tests/game/skills/SpecialFixture.h"

namespace game::testing {
namespace {

// Boss 21: ps100 "1", ps60 "1,9", ps30 "1,9,16" (its health is 6000), standing still.
class SpecialBossStageTest : public SpecialWorldTest {
protected:
    EnemyController* boss(float x) {
        EnemyController* monster = spawn(21, {x, 0.f, 0.f});
        monster->monsterData.speed = 0.0;
        return monster;
    }
};

TEST_F(SpecialBossStageTest, EachStageIsAddedOnceAsHealthFalls) {
    EnemyController* b = boss(40.f);
    frames(1);
    ASSERT_TRUE(b->IsBoss());
    b->hit({}, 1800.f, 1);  // 70 %
    EXPECT_EQ(ids(*b->specialSkill), (std::vector<int>{1}));
    // Damage adds up: 6000 - 1800 - 1200 leaves 3000, which is half. The two hits below bring it
    // to 1490, or 24.8 %.
    b->hit({}, 1200.f, 1);  // 50 %
    EXPECT_EQ(ids(*b->specialSkill), (std::vector<int>{1, 9}));
    b->hit({}, 10.f, 1);  // still above 30 %: nothing new
    EXPECT_EQ(ids(*b->specialSkill), (std::vector<int>{1, 9}));
    b->hit({}, 1500.f, 1);  // 25 %
    EXPECT_EQ(ids(*b->specialSkill), (std::vector<int>{1, 9, 16}));
}

TEST_F(SpecialBossStageTest, AHitCrossingEveryThresholdGivesTheLastStagesList) {
    EnemyController* b = boss(40.f);
    frames(1);
    // Only 1200 health is left, under all three thresholds at once, yet each id is held once
    // although the stage lists overlap.
    b->hit({}, 4800.f, 1);  // from full to 20 %
    EXPECT_EQ(ids(*b->specialSkill), (std::vector<int>{1, 9, 16}));
}

TEST_F(SpecialBossStageTest, ABossAtFullHealthHoldsNothing) {
    EnemyController* b = boss(40.f);
    frames(1);
    // At exactly 100 % even the ps100 list is not given.
    b->hit({}, 0.f, 1);
    EXPECT_TRUE(ids(*b->specialSkill).empty());
}

TEST_F(SpecialBossStageTest, StagesTheBossHoldsFireFromItsNextUpdate) {
    EnemyController* b = boss(20.f);
    frames(1);
    b->hit({}, 1800.f, 1);
    frames(2);
    SpecialSkillBase* skill = nullptr;
    ASSERT_TRUE(b->specialSkill->GetSkill(1, skill));
    EXPECT_TRUE(skill->Active);
    EXPECT_EQ(skill->curCount, 0);  // the first firing waits its cold, 3 s
    seconds(3.1f);
    EXPECT_EQ(skill->curCount, 1);
    EXPECT_FALSE(active("AHL").empty());
}

}  // namespace
}  // namespace game::testing
