/*
 * Checks that the battle state hash follows the position and health of the hero and of active
 * monsters, and is zero without a battle. Changes are made one at a time, and some are undone to
 * show that equal states give equal hashes.
 */
#include "game/battle/BattleStateHash.h"

#include <gtest/gtest.h>

#include "tests/game/battle/WorldFixture.h"

namespace game::testing {
namespace {

TEST(BattleStateHash, NothingWithoutABattle) {
    EXPECT_EQ(battleStateHash(), 0u);
}

class BattleStateHashTest : public WorldTest {};

TEST_F(BattleStateHashTest, FollowsTheHeroAndEveryActiveMonsterAndNothingElse) {
    const uint64_t empty = battleStateHash();
    EXPECT_NE(empty, 0u);
    EnemyController* monster = spawn(4, {10.f, 0.f, 0.f});
    const uint64_t one = battleStateHash();
    EXPECT_NE(one, empty);
    EXPECT_EQ(battleStateHash(), one);  // a function of the state only

    monster->entity().setPosition({10.f, 0.5f, 0.f});
    EXPECT_NE(battleStateHash(), one);
    monster->entity().setPosition({10.f, 0.f, 0.f});
    EXPECT_EQ(battleStateHash(), one);
    monster->curHp -= 1.f;
    EXPECT_NE(battleStateHash(), one);
    // The monster's health is still one point lower here, so matching the empty battle shows that
    // an inactive monster's values are left out.
    monster->entity().setActive(false);
    EXPECT_EQ(battleStateHash(), empty);  // an inactive pooled monster counts as a slot, not a place

    player->curHp -= 1.f;
    EXPECT_NE(battleStateHash(), empty);
    hero->setPosition({0.f, 1.f, 0.f});
    // Both hashes compared here include the lost health, so only the position can tell them apart.
    const uint64_t moved = battleStateHash();
    hero->setPosition({0.f, 2.f, 0.f});
    EXPECT_NE(battleStateHash(), moved);
}

}  // namespace
}  // namespace game::testing
