/*
 * Checks what picking an offered entry does to the upgrade model: the luck table behind later
 * offers, the owned weapons and passives, the weapon stats and the calls made to the battle. The
 * tests run initAbility() first, which gives the hero weapon 1, then usually feed a made-up offer
 * through pick() and read the model back. Entries are written as position, id, type and level,
 * with type 1 for weapons, 2 for passives and 3 for evolved weapons. Clearing battle.calls after
 * the set-up keeps the calls of initAbility() out of the checks.
 */
#include <gtest/gtest.h>

#include "AbilityFixture.h"
#include "game/abilities/TalentManager.h"

namespace game::testing {
namespace {

// Ids come out in the order of abilityDic itself, which lets the evolution test check the position
// as well as the membership.
std::vector<int> ownedWeapons() {
    std::vector<int> ids;
    for (const auto& [id, level] : AbilityManager::Instance().abilityDic)
        ids.push_back(id);
    return ids;
}

TEST_F(AbilityTest, LuckTableAfterAChoice) {
    model().initAbility(battle);
    model().passiveDic.set(1, 1);
    LuckTable& table = model().baseAbilityLuckDic;
    table.clear();
    table.set({11, 1}, {50, 0});  // chosen
    table.set({3, 1}, {40, 0});   // offered, passed over
    table.set({5, 1}, {30, 0});   // not offered, still below the roll after +10
    table.set({9, 1}, {45, 0});   // not offered, reaches the roll after +10
    table.set({21, 1}, {40, 0});  // not offered, exactly at the roll after +10
    table.set({1, 1}, {10, 0});   // owned, not offered
    table.set({1, 2}, {20, 0});   // owned passive, offered, passed over
    // The roll that the bonuses are measured against. An unowned entry that was not offered gets
    // 10, and a further 15 if that leaves it below 50: 30 + 10 = 40 ends at 55, but 45 + 10 = 55
    // stops there. The owned weapon gains 20 where the unowned one gains 25.
    model().curRandNum = 50;
    // pick() does not go through display(), so the set of shown entries has to be filled by hand
    // to match the list passed to it.
    model().showedAbilicty.clear();
    model().showedAbilicty.set({11, 1}, {50, 0});
    model().showedAbilicty.set({3, 1}, {40, 0});
    model().showedAbilicty.set({1, 2}, {20, 0});

    pick({{0, 11, 1, 1}, {1, 3, 1, 1}, {2, 1, 2, 2}}, 0);

    EXPECT_EQ(luckOf(11, 1), 70);  // +20
    EXPECT_EQ(luckOf(3, 1), 45);   // +5, and no unlucky bonus though still below the roll
    EXPECT_EQ(luckOf(5, 1), 55);   // +25
    EXPECT_EQ(luckOf(9, 1), 55);   // +10
    EXPECT_EQ(luckOf(21, 1), 50);  // +10: at the roll is not below it
    EXPECT_EQ(luckOf(1, 1), 30);   // +20
    EXPECT_EQ(luckOf(1, 2), 35);   // +15
    EXPECT_FALSE(model().showedAbilicty.contains({11, 1}));
}

TEST_F(AbilityTest, EveryDrawnEntryNotPickedCountsAsPassedOverTheHiddenFourthToo) {
    model().initAbility(battle);
    LuckTable& table = model().baseAbilityLuckDic;
    table.clear();
    for (normalAbility key : {normalAbility{3, 1}, {5, 1}, {9, 1}, {1, 2}})
        table.set(key, {100, 0});
    // At luck 100 the four rows are eligible whatever the roll, so the draw takes them all.
    model().display();
    ASSERT_EQ(model().listData.size(), 4u);  // the panel shows three without the video
    // Copied rather than referenced, so the comparison below does not depend on what the pick does
    // to listData.
    const ListItemData picked = model().listData[0];
    model().switchAbility(0);
    for (const auto& [key, value] : table) {
        const bool chosen = key.id == picked.id && key.type == picked.type;
        // 105 is the passed-over bonus of 5; a row treated as not offered would have gained at
        // least 10.
        EXPECT_EQ(value.luck, chosen ? 120 : 105) << key.id << "/" << key.type;
    }
}

TEST_F(AbilityTest, TheFourthWeaponClosesTheWeaponPool) {
    model().initAbility(battle);
    pick({{0, 3, 1, 1}}, 0);
    pick({{0, 5, 1, 1}}, 0);
    // luckOf() gives -1000 for a row missing from the table, so these two checks say that the pool
    // is still open with three weapons owned.
    EXPECT_NE(luckOf(9, 1), -1000);
    EXPECT_NE(luckOf(11, 1), -1000);
    pick({{0, 9, 1, 1}}, 0);  // the fourth, the starting weapon counted

    EXPECT_EQ(ownedWeapons(), (std::vector<int>{1, 3, 5, 9}));
    EXPECT_EQ(luckOf(11, 1), -1000);
    for (int id : {1, 3, 5, 9})
        EXPECT_NE(luckOf(id, 1), -1000) << id;
    EXPECT_NE(luckOf(1, 2), -1000);  // passives stay open

    // At luck 100 no row is held back by the roll, so an unowned weapon could turn up if its row
    // were still there. The draw is random, hence the ten rounds.
    for (auto& [key, value] : model().baseAbilityLuckDic)
        value.luck = 100;
    for (int round = 0; round < 10; ++round) {
        model().display();
        for (const auto& e : model().listData) {
            if (e.type == 1) {
                EXPECT_TRUE(model().isInAbilityDic(e.id)) << e.id;
            }
        }
    }
}

TEST_F(AbilityTest, TheFourthPassiveClosesThePassivePool) {
    model().initAbility(battle);
    for (int id : {1, 2, 3})
        pick({{0, id, 2, 1}}, 0);
    // Three owned passives leave the fifth available; the next pick removes its row while the
    // weapon rows stay.
    EXPECT_NE(luckOf(5, 2), -1000);
    pick({{0, 4, 2, 1}}, 0);
    EXPECT_EQ(luckOf(5, 2), -1000);
    EXPECT_NE(luckOf(3, 1), -1000);
    EXPECT_EQ(model().passiveDic.size(), 4u);
}

TEST_F(AbilityTest, AWeaponAtItsTopLevelLeavesTheTableAndRaisesThePartners) {
    model().initAbility(battle);
    *model().abilityDic.find(1) = 5;
    battle.calls.clear();
    // The level was set straight to 5, so this single pick takes the weapon to its lvmax of 6. Its
    // row then leaves the table, and upLvAbility reports the new level because weapon 1 is the
    // starting weapon.
    pick({{0, 1, 1, 6}}, 0);
    EXPECT_EQ(*model().abilityDic.find(1), 6);
    EXPECT_EQ(luckOf(1, 1), -1000);
    EXPECT_TRUE(battle.called("upLvAbi 1 1 6"));
    EXPECT_TRUE(battle.called("upLvAbility 6"));
    EXPECT_TRUE(battle.called("AddAbility 1 6"));
}

TEST_F(AbilityTest, ANewWeaponStartsItsStatsAndTellsTheHero) {
    model().initAbility(battle);
    battle.calls.clear();
    pick({{0, 3, 1, 1}}, 0);
    ASSERT_TRUE(model().abilityDataDic.count(3));
    EXPECT_EQ(model().abilityDataDic[3].abilityLV, 1);
    EXPECT_FLOAT_EQ(model().abilityDataDic[3].minAtk, 10.f);
    // The whole list is compared, so the order counts and an extra call would fail the test.
    EXPECT_EQ(battle.calls,
              (std::vector<std::string>{"addNewAbi 3 1", "updateAbilityPanel", "AddAbility 3 1"}));
    pick({{0, 3, 1, 2}}, 0);
    EXPECT_FLOAT_EQ(model().abilityDataDic[3].exAtk, 2.f);
    EXPECT_FALSE(battle.called("upLvAbility 2"));  // not the starting weapon
}

TEST_F(AbilityTest, TalentLevelsRaiseTheStartingWeapon) {
    // Has to be set before initAbility(), which brings the weapon to level 1 + 2 = 3. The steps of
    // levels 2 and 3 add 2 each, hence exAtk 4.
    TalentManager::Instance().abilitySysData.abi_upLv = 2;
    model().initAbility(battle);
    EXPECT_EQ(*model().abilityDic.find(1), 3);
    EXPECT_EQ(model().abilityDataDic[1].abilityLV, 3);
    EXPECT_FLOAT_EQ(model().abilityDataDic[1].exAtk, 4.f);  // levels 2 and 3 applied once each
    EXPECT_EQ(luckOf(1, 1), 10);
    EXPECT_TRUE(battle.called("AddAbility 1 3"));
    EXPECT_TRUE(battle.called("addNewAbi 1 1"));
}

TEST_F(AbilityTest, EvolutionTakesTheBaseWeaponsPlace) {
    model().initAbility(battle);
    pick({{0, 3, 1, 1}}, 0);
    pick({{0, 5, 1, 1}}, 0);
    *model().abilityDic.find(3) = 6;
    battle.calls.clear();

    // Weapon 3 is at its top level of 6 and its uppen names weapon 4. Weapon 1 is still at level 1
    // and weapon 5 has no evolved form, so 3 is the one candidate.
    const ListItemData entry = model().upLvSupOne();

    EXPECT_EQ(entry, (ListItemData{0, 4, 3, 1}));
    // 4 stands where 3 stood, between 1 and 5, instead of being added at the end.
    EXPECT_EQ(ownedWeapons(), (std::vector<int>{1, 4, 5}));
    EXPECT_EQ(*model().abilityDic.find(4), 1);
    EXPECT_FALSE(model().abilityDataDic.count(3));
    EXPECT_EQ(model().abilityDataDic[4].abilityId, 4);
    EXPECT_EQ(battle.calls[0], "removeAbi 3 1");
    EXPECT_TRUE(battle.called("updateAbilityS 3 4"));
    EXPECT_TRUE(battle.called("addNewAbi 4 3"));
    EXPECT_FALSE(battle.called("AddAbility 4 1"));  // the hero's hand-off starts the evolved form
}

TEST_F(AbilityTest, TwoPassivesOfOneKindTheLaterWins) {
    // Passive 6 has lvkind 8 like passive 1, so both write CD. SetUp() refills the table for the
    // next test, so the added row does not carry over.
    DbManager::Instance().passiveDB.push_back(passive(6, 8, 55));
    model().initAbility(battle);
    model().passiveDic.set(1, 2);
    model().passiveDic.set(6, 1);
    model().dealPassiveData();
    // Passive 1 at level 2 is worth 0.2 and passive 6 at level 1 is worth 0.1. The result follows
    // the later entry of passiveDic and is neither the sum 0.3 nor the larger value.
    EXPECT_DOUBLE_EQ(model().abilitySysData.CD, 0.1);

    model().passiveDic.clear();
    model().passiveDic.set(6, 1);
    model().passiveDic.set(1, 2);
    model().dealPassiveData();
    EXPECT_DOUBLE_EQ(model().abilitySysData.CD, 0.2);
}

TEST_F(AbilityTest, PassiveBonusesFollowTheOwnedLevels) {
    model().initAbility(battle);
    pick({{0, 5, 2, 1}}, 0);
    EXPECT_DOUBLE_EQ(model().abilitySysData.maximum_speed, 0.1);
    battle.calls.clear();
    pick({{0, 5, 2, 2}}, 0);
    // The value of level 2 replaces that of level 1; adding them would give 0.3.
    EXPECT_DOUBLE_EQ(model().abilitySysData.maximum_speed, 0.2);
    EXPECT_TRUE(battle.called("updateSpeed"));
    EXPECT_TRUE(battle.called("updateMaxHp"));
}

}  // namespace
}  // namespace game::testing
