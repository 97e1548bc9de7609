/*
 * Checks how many upgrades a treasure box holds and how each is chosen. The tests set levels and
 * luck directly in the model, then run a whole box or a single step of it. A step can evolve a
 * weapon, raise something owned, or fall back to an offer draw. Random results are pinned by a
 * seed or by leaving a single candidate.
 */
#include <gtest/gtest.h>

#include <map>

#include "AbilityFixture.h"
#include "engine/core/Random.h"

namespace game::testing {
namespace {

// A seed whose first draw from [0, 100) is at least `least`, so a box has a known size.
uint64_t seedForBoxRoll(int least) {
    // Tries seeds from 1 upwards, so the same one is found in each run. least must be below 100,
    // or the loop would not end.
    for (uint64_t seed = 1;; ++seed) {
        engine::Random probe(seed);
        if (probe.range(0, 100) >= least) return seed;
    }
}

TEST(TreasureBoxSizeTest, SizesByRoll) {
    struct Case {
        int roll, size;
    };
    // The rolls sit on both sides of each step: up to 79 gives one, 80 to 94 two, 95 and above
    // three.
    for (Case c : {Case{0, 1}, {79, 1}, {80, 2}, {94, 2}, {95, 3}, {99, 3}}) {
        EXPECT_EQ(AbilityManager::treasureBoxSize(c.roll), c.size) << "roll " << c.roll;
    }
}

TEST_F(AbilityTest, ABoxOfThreeEvolvesAtMostOneWeapon) {
    model().initAbility(battle);
    pick({{0, 3, 1, 1}}, 0);
    *model().abilityDic.find(1) = 6;
    *model().abilityDic.find(3) = 6;
    // Seeded after the picks, right before the box is opened, so that the size roll is the first
    // draw from this seed.
    world.random.seed(seedForBoxRoll(95));

    const std::vector<ListItemData> box = model().treasureBox();

    ASSERT_EQ(box.size(), 3u);
    // Weapons 1 and 3 both stand at top level 6, but one evolution is the limit for a box. Weapon
    // 1 becomes 2 at level 1, and weapon 3 stays as it is.
    EXPECT_EQ(box[0], (ListItemData{0, 2, 3, 1}));
    // Only the evolved whip is below its top level: both later steps raise it.
    EXPECT_EQ(box[1], (ListItemData{0, 2, 1, 2}));
    EXPECT_EQ(box[2], (ListItemData{0, 2, 1, 3}));
    EXPECT_EQ(*model().abilityDic.find(3), 6);
    EXPECT_EQ(*model().abilityDic.find(2), 3);
    EXPECT_FALSE(model().isInAbilityDic(4));
}

TEST_F(AbilityTest, UpgradeStepWithOneCandidateTakesIt) {
    model().initAbility(battle);
    *model().abilityDic.find(1) = 2;
    const ListItemData entry = model().upLvHadOne();
    EXPECT_EQ(entry, (ListItemData{0, 1, 1, 3}));
    EXPECT_EQ(*model().abilityDic.find(1), 3);
}

TEST_F(AbilityTest, UpgradeStepDrawsEachCandidateAlike) {
    model().initAbility(battle);
    pick({{0, 3, 1, 1}}, 0);
    pick({{0, 2, 2, 1}}, 0);
    world.random.seed(7);
    std::map<std::pair<int, int>, int> drawn;
    // Levels are set back each round so that the same three candidates remain. Each should come up
    // about 200 times in 600, and the bounds leave 60 either way.
    for (int i = 0; i < 600; ++i) {
        *model().abilityDic.find(1) = 2;
        *model().abilityDic.find(3) = 2;
        *model().passiveDic.find(2) = 1;
        const ListItemData entry = model().upLvHadOne();
        drawn[{entry.id, entry.type}] += 1;
    }
    ASSERT_EQ(drawn.size(), 3u);
    for (const auto& [key, count] : drawn) {
        EXPECT_GT(count, 140) << key.first << "/" << key.second;
        EXPECT_LT(count, 260) << key.first << "/" << key.second;
    }
}

TEST_F(AbilityTest, NothingToUpgradeFallsBackToAnOfferDraw) {
    model().initAbility(battle);
    *model().abilityDic.find(1) = 6;               // top level, and the table's whip evolves...
    DbManager::Instance().abilityDB[0].uppen = 0;  // ...but not in this test
    for (auto& [key, value] : model().baseAbilityLuckDic)
        value.luck = 0;
    // With the other lucks at 0, this entry is the one the offer draw can return.
    model().baseAbilityLuckDic.find({9, 1})->luck = 100;
    const ListItemData entry = model().upLvSupOne();
    EXPECT_EQ(entry.id, 9);
    EXPECT_EQ(entry.type, 1);
    EXPECT_TRUE(model().isInAbilityDic(9));
}

TEST_F(AbilityTest, AnEmptyBoxGivesThePlaceholderAndAppliesNothing) {
    model().initAbility(battle);
    *model().abilityDic.find(1) = 6;
    DbManager::Instance().abilityDB[0].uppen = 0;
    for (auto& [key, value] : model().baseAbilityLuckDic)
        value.luck = 0;
    // Forgets what initAbility reported to the battle, so the final check sees the calls of this
    // step alone.
    battle.calls.clear();
    const ListItemData entry = model().upLvSupOne();
    EXPECT_EQ(entry, (ListItemData{0, 10, 4, 1}));
    EXPECT_EQ(model().abilityDic.size(), 1u);
    EXPECT_TRUE(battle.calls.empty());
}

}  // namespace
}  // namespace game::testing
