/*
 * Checks how a weapon's stats are built up level by level from its database row. Level 1 loads the
 * base values, and a later level applies the steps in its own pair of columns, a list of kinds and
 * a list of amounts. The stats carry over from call to call, so the levels are applied in
 * ascending order on one object.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "game/abilities/AbilityDetailData.h"
#include "game/tables/DbManager.h"

namespace game {
namespace {

class AbilityDetailDataTest : public ::testing::Test {
protected:
    void SetUp() override {
        AbilityClass w;
        w.id = 9;
        w.kind = 1;
        w.lvmax = 4;
        w.atk = "8.5,12";
        w.cold = 1.2;
        w.hurtand = 0.5;
        w.twohurt = 0.05;
        w.ending = 2.0;
        w.hou = 1.0;
        w.flay = 20.0;
        w.amount = 1;
        w.lockn = 1;
        // Kinds and amounts pair up by position: kind 1 takes 5, kind 2 takes 0.1 and so on.
        w.lvkind2 = "1,2,3,4";
        w.lvnum2 = "5,0.1,0.25,1.5";
        w.lvkind3 = "5,6,7,8";
        w.lvnum3 = "2.9,15,0.05,0.2";
        w.lvkind4 = "15,99";
        w.lvnum4 = "2.7,9";
        // A step past lvmax 4: if it were applied, exAtk would rise by 100.
        w.lvkind5 = "1";
        w.lvnum5 = "100";
        DbManager::Instance().abilityDB = {w};
    }
};

TEST_F(AbilityDetailDataTest, LevelsApplyTheirOwnStepsInOrder) {
    AbilityDetailData d;
    d.curTime = 0.7f;
    d.upLv(9, 1);
    EXPECT_FLOAT_EQ(d.minAtk, 8.5f);
    EXPECT_FLOAT_EQ(d.maxAtk, 12.f);
    EXPECT_FLOAT_EQ(d.weapon_range, 1.f);
    EXPECT_EQ(d.hitNum, 1);
    EXPECT_FLOAT_EQ(d.curTime, 0.7f);  // the firing loop's clock is not touched

    d.upLv(9, 2);
    EXPECT_FLOAT_EQ(d.exAtk, 5.f);
    // Kinds 2 and 8 subtract: 0.5 - 0.1 here, and 1.2 - 0.2 = 1.0 for coolTime at level 3.
    EXPECT_FLOAT_EQ(d.hurtand, 0.4f);
    EXPECT_FLOAT_EQ(d.ending, 2.25f);
    EXPECT_FLOAT_EQ(d.hou, 2.5f);

    d.upLv(9, 3);
    EXPECT_EQ(d.weapons_num, 3);  // 2.9 truncated
    // The amount 15 counts as a percentage and takes the range from 1 to 1.15.
    EXPECT_FLOAT_EQ(d.weapon_range, 1.15f);
    EXPECT_FLOAT_EQ(d.twohurt, 0.1f);
    EXPECT_FLOAT_EQ(d.coolTime, 1.0f);

    d.upLv(9, 4);
    EXPECT_EQ(d.hitNum, 3);  // 2.7 truncated; kind 99 does nothing
    EXPECT_EQ(d.abilityLV, 4);
}

TEST_F(AbilityDetailDataTest, ALevelAboveTheTopOnlySetsIdAndLevel) {
    AbilityDetailData d;
    for (int lv = 1; lv <= 4; ++lv)
        d.upLv(9, lv);
    const float exAtk = d.exAtk;
    d.upLv(9, 5);
    EXPECT_EQ(d.abilityLV, 5);
    EXPECT_FLOAT_EQ(d.exAtk, exAtk);
}

TEST_F(AbilityDetailDataTest, ABrokenStepIsLoggedAndChangesNothing) {
    // Four kinds but two amounts: the whole level is refused, including the first two steps, which
    // do have an amount.
    DbManager::Instance().abilityDB[0].lvnum2 = "5,0.1";
    AbilityDetailData d;
    d.upLv(9, 1);
    engine::LogCapture log;
    d.upLv(9, 2);
    EXPECT_TRUE(log.contains("lvnum2"));
    EXPECT_FLOAT_EQ(d.exAtk, 0.f);
    EXPECT_FLOAT_EQ(d.hurtand, 0.5f);
}

}  // namespace
}  // namespace game
