// Weapons given by a development run: owned as level-ups and evolution would have made them.
#include <gtest/gtest.h>

#include "AbilityFixture.h"

namespace game::testing {
namespace {

// Gives 0 for a weapon that is not owned, so one comparison covers both ownership and level.
int ownedLevel(int id) {
    const int* level = AbilityManager::Instance().abilityDic.find(id);
    return level != nullptr ? *level : 0;
}

TEST_F(AbilityTest, AGrantedWeaponIsGainedAndRaisedLevelByLevel) {
    model().initAbility(battle);
    battle.calls.clear();
    ASSERT_TRUE(model().grantWeapon(3, 4));
    EXPECT_EQ(ownedLevel(3), 4);
    ASSERT_TRUE(model().abilityDataDic.contains(3));
    // A second set of stats is raised through the same four levels for comparison, so the grant
    // has to match real level-ups and not merely store the level.
    AbilityDetailData expected;
    for (int lv = 1; lv <= 4; ++lv)
        expected.upLv(3, lv);
    EXPECT_EQ(model().abilityDataDic[3].abilityLV, 4);
    EXPECT_EQ(model().abilityDataDic[3].maxAtk, expected.maxAtk);
    for (const char* call :
         {"addNewAbi 3 1", "AddAbility 3 1", "upLvAbi 3 1 2", "upLvAbi 3 1 4", "AddAbility 3 4"})
        EXPECT_TRUE(battle.called(call)) << call;
    EXPECT_TRUE(battle.called("updateAbilityPanel"));
}

TEST_F(AbilityTest, GrantingTheStartingWeaponRaisesItAndThePartners) {
    model().initAbility(battle);
    // The weapon is already owned at level 1 from initAbility(), so the grant raises it up to its
    // lvmax of 6.
    ASSERT_TRUE(model().grantWeapon(1, 6));
    EXPECT_EQ(ownedLevel(1), 6);
    EXPECT_TRUE(battle.called("upLvAbility 6"));
    EXPECT_FALSE(model().baseAbilityLuckDic.contains({1, 1}));  // at its top level: offered no more
}

TEST_F(AbilityTest, AnEvolvedGrantReplacesItsOwnedBase) {
    model().initAbility(battle);
    // Weapon 1 names 2 as its evolved form through uppen and is owned at this point, so the grant
    // swaps it for 2 and raises that to level 3.
    ASSERT_TRUE(model().grantWeapon(2, 3));
    EXPECT_EQ(ownedLevel(1), 0);
    EXPECT_EQ(ownedLevel(2), 3);
    EXPECT_FALSE(model().abilityDataDic.contains(1));
    EXPECT_TRUE(battle.called("updateAbilityS 1 2"));
    EXPECT_TRUE(battle.called("AddAbility 2 3"));
}

TEST_F(AbilityTest, AnEvolvedGrantWithoutItsBaseIsGainedOutright) {
    model().initAbility(battle);
    // Weapon 3, the base of 4, is not owned here, so nothing is replaced. The hero is told with
    // AddAbility, which evolving an owned base through upLvSupOne() leaves out at level 1.
    ASSERT_TRUE(model().grantWeapon(4, 1));
    EXPECT_EQ(ownedLevel(3), 0);
    EXPECT_EQ(ownedLevel(4), 1);
    EXPECT_EQ(ownedLevel(1), 1);  // the starting weapon stays
    EXPECT_TRUE(battle.called("addNewAbi 4 3"));
    EXPECT_TRUE(battle.called("AddAbility 4 1"));
    EXPECT_FALSE(battle.called("updateAbilityS 3 4"));
}

TEST_F(AbilityTest, GrantsOutsideTheTableAreRefusedAndChangeNothing) {
    struct Case {
        int id;
        int level;
    };
    model().initAbility(battle);
    // An id without a row, then levels just outside 1 to 6, then a negative level for the weapon
    // already owned, which would show up as a changed level of weapon 1.
    for (Case c : {Case{19, 1}, Case{3, 0}, Case{3, 7}, Case{1, -1}}) {
        EXPECT_FALSE(model().grantWeapon(c.id, c.level)) << c.id << ":" << c.level;
        EXPECT_EQ(model().abilityDic.size(), 1u);
        EXPECT_EQ(ownedLevel(1), 1);
    }
}

TEST_F(AbilityTest, NoGrantBeforeTheBattleIsSetUp) {
    // Id and level are valid for the tables, so the refusal comes from the missing battle.
    model().battle = nullptr;
    EXPECT_FALSE(model().grantWeapon(3, 1));
    EXPECT_FALSE(model().abilityDic.contains(3));
}

}  // namespace
}  // namespace game::testing
