/*
 * Covers how an offer comes about: which rows of the luck table a roll lets in, what the drawn
 * list looks like, and how pending level-ups and the world's time scale are handled around it.
 * display() draws the list, while abilityUp() counts a level-up and has the battle show an offer.
 * switchAbility() then uses up one level-up and brings on the next offer if more are waiting.
 * Several tests set lucks to 0 or 100 to fix which rows are eligible, whatever the roll.
 */
#include <gtest/gtest.h>

#include <set>

#include "AbilityFixture.h"

namespace game::testing {
namespace {

TEST_F(AbilityTest, EligibilityByRoll) {
    model().baseAbilityLuckDic.clear();
    struct Case {
        int luck;
        int roll;
        bool eligible;
    };
    // A row is eligible when its luck is at least the roll: 57 against 57 passes, 56 does not.
    // Luck may lie above 100 or below 0 and is compared as it is.
    const Case cases[] = {{57, 57, true}, {56, 57, false}, {100, 100, true}, {250, 100, true},
                          {0, 1, false},  {-5, 1, false},  {1, 1, true},     {20, 57, false}};
    for (const Case& c : cases) {
        model().baseAbilityLuckDic.clear();
        model().baseAbilityLuckDic.set({7, 1}, {c.luck, 0});
        EXPECT_EQ(model().eligibleAt(c.roll).size(), c.eligible ? 1u : 0u)
            << "luck " << c.luck << " roll " << c.roll;
    }
}

TEST_F(AbilityTest, EligibleAtLowerRollsKeepsTableOrder) {
    model().baseAbilityLuckDic.clear();
    model().baseAbilityLuckDic.set({3, 1}, {30, 0});
    model().baseAbilityLuckDic.set({1, 2}, {90, 0});
    model().baseAbilityLuckDic.set({5, 1}, {60, 0});
    std::vector<int> ids;
    for (const auto& [key, value] : model().eligibleAt(30))
        ids.push_back(key.id);
    // The rows come back in the order they were set, sorted neither by id nor by luck.
    EXPECT_EQ(ids, (std::vector<int>{3, 1, 5}));
    // At 61 the row with luck 60 falls just short, and the one with 90 is left.
    EXPECT_EQ(model().eligibleAt(61).size(), 1u);
}

TEST_F(AbilityTest, LockedEntriesNeverEnterTheTableButTheStartingWeaponDoes) {
    model().netBaseAbi = {3};
    model().netBasePass = {2};
    model().initAbility(battle);
    EXPECT_EQ(luckOf(1, 1), 10);  // the starting weapon, locked or not, at luck 10 whatever its forward
    EXPECT_EQ(luckOf(3, 1), 60);
    EXPECT_EQ(luckOf(2, 2), 55);
    EXPECT_EQ(luckOf(5, 1), -1000);
    EXPECT_EQ(luckOf(1, 2), -1000);
    EXPECT_EQ(luckOf(2, 1), -1000);  // evolved forms are never offered directly
}

TEST_F(AbilityTest, NothingEligibleDropsEveryPendingLevelUpAndResumes) {
    model().initAbility(battle);
    // Luck 0 is below even a roll of 1, so the draw finds no entry.
    for (auto& [key, value] : model().baseAbilityLuckDic)
        value.luck = 0;
    // Time is stopped beforehand, as during a level-up. Without an offer there is no panel to
    // resume it, so the model has to.
    world.time.timeScale = 0.f;
    model().upTimes = 2;
    model().abilityUp();
    EXPECT_TRUE(model().listData.empty());
    EXPECT_EQ(model().upTimes, 0);
    EXPECT_EQ(world.time.timeScale, 1.f);
    EXPECT_TRUE(battle.offers.empty());
}

TEST_F(AbilityTest, ALevelUpWithoutABattleDoesNotLeaveTheWorldPaused) {
    world.time.timeScale = 0.f;
    // initAbility() has not run in this test, so the level-up has to be dropped rather than kept
    // waiting.
    model().abilityUp();
    EXPECT_EQ(model().upTimes, 0);
    EXPECT_EQ(world.time.timeScale, 1.f);
}

TEST_F(AbilityTest, OfferListsWeaponsThenPassivesWithTheirNextLevel) {
    model().initAbility(battle);
    for (auto& [key, value] : model().baseAbilityLuckDic)
        value.luck = 0;
    // Three rows at 100 and the rest at 0 make the content of the offer certain. The order of the
    // two weapons is still open, which is why their ids go into a set.
    model().baseAbilityLuckDic.find({1, 1})->luck = 100;  // owned at level 1
    model().baseAbilityLuckDic.find({2, 2})->luck = 100;
    model().baseAbilityLuckDic.find({9, 1})->luck = 100;
    model().passiveDic.set(2, 3);
    model().display();
    ASSERT_EQ(model().listData.size(), 3u);
    std::set<int> weapons;
    for (int i = 0; i < 2; ++i) {
        const ListItemData& e = model().listData[i];
        EXPECT_EQ(e.pos, i);
        EXPECT_EQ(e.type, 1);
        weapons.insert(e.id);
        EXPECT_EQ(e.lv, e.id == 1 ? 2 : 1);
    }
    EXPECT_EQ(weapons, (std::set<int>{1, 9}));
    // Position 2, id 2, type 2 and level 4: the passive is owned at level 3, so the next level is
    // offered.
    EXPECT_EQ(model().listData[2], (ListItemData{2, 2, 2, 4}));
}

TEST_F(AbilityTest, OfferedLevelStopsAtLvmax) {
    model().initAbility(battle);
    for (auto& [key, value] : model().baseAbilityLuckDic)
        value.luck = 0;
    // Level 6 plus one would be 7, so the offer is held at lvmax. Writing the level directly
    // leaves the row in the table, where a pick up to 6 would have removed it.
    model().baseAbilityLuckDic.find({1, 1})->luck = 100;
    *model().abilityDic.find(1) = 6;
    model().display();
    ASSERT_EQ(model().listData.size(), 1u);
    EXPECT_EQ(model().listData[0].lv, 6);
}

TEST_F(AbilityTest, OfferDrawsAtMostFourDistinctEntries) {
    model().initAbility(battle);
    for (auto& [key, value] : model().baseAbilityLuckDic)
        value.luck = 100;
    // Ten rows are eligible and the draw is random, so it is repeated. A set size of 4 rules out
    // an entry drawn twice, and showedAbilicty staying at 4 shows that a new draw replaces the
    // entries of the last one.
    for (int round = 0; round < 20; ++round) {
        model().display();
        ASSERT_EQ(model().listData.size(), 4u);
        std::set<std::pair<int, int>> seen;
        for (const auto& e : model().listData)
            seen.insert({e.id, e.type});
        EXPECT_EQ(seen.size(), 4u);
        EXPECT_EQ(model().showedAbilicty.size(), 4u);
    }
}

TEST_F(AbilityTest, AnOfferOnScreenQueuesTheNextLevelUp) {
    model().initAbility(battle);
    for (auto& [key, value] : model().baseAbilityLuckDic)
        value.luck = 100;
    world.time.timeScale = 0.f;
    model().abilityUp();
    // The first offer is still up, so this call just raises upTimes to 2 and the battle gets no
    // second list.
    model().abilityUp();
    EXPECT_EQ(battle.offers.size(), 1u);
    EXPECT_EQ(model().upTimes, 2);

    // The panel hides itself and resumes before the pick; the pick pauses again for the second offer.
    battle.offerShown = false;
    world.time.timeScale = 1.f;
    // One level-up is used and one is left, so the pick itself shows the next offer.
    model().switchAbility(0);
    EXPECT_EQ(model().upTimes, 1);
    EXPECT_EQ(world.time.timeScale, 0.f);
    EXPECT_EQ(battle.offers.size(), 2u);

    battle.offerShown = false;
    world.time.timeScale = 1.f;
    // Nothing is waiting any more, so time keeps running.
    model().switchAbility(0);
    EXPECT_EQ(model().upTimes, 0);
    EXPECT_EQ(world.time.timeScale, 1.f);
    EXPECT_EQ(battle.offers.size(), 2u);
}

TEST_F(AbilityTest, APickWithNoEntryOnlyConsumesTheLevelUp) {
    model().initAbility(battle);
    model().listData.clear();
    model().upTimes = 1;
    // Index 2 lies outside the empty list. The unchanged 60 of weapon 3 below shows that the luck
    // bonuses are skipped as well.
    model().switchAbility(2);
    EXPECT_EQ(model().upTimes, 0);
    EXPECT_EQ(model().abilityDic.size(), 1u);
    EXPECT_EQ(luckOf(3, 1), 60);
}

}  // namespace
}  // namespace game::testing
