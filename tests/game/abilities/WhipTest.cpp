/*
 * Checks the timing, placing and mirroring of the plain whip's lashes and the outward run of the
 * evolved whip's pair. `pooled` sets up the pool before `fire` takes a whip from it. Both weapons
 * keep to one pooled entity per attack, with the second lash as a child of it, so `made` stays at
 * 1 however large `weapons_num` is.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "game/abilities/Whip.h"
#include "game/abilities/WhipS.h"
#include "tests/game/abilities/MeleeFixture.h"

namespace game::testing {
namespace {

using WhipTest = MeleeTest;

// A single lash is gone by 0.35 s. With two or more, the child "Whip2" comes on by 0.15 s and
// keeps the entity out past 0.35 s, but not to 0.45 s; 5 behaves just like 2.
TEST_F(WhipTest, OneLashWithOneShotASecondLashATenthLaterWithMoreNeverAThird) {
    struct Case {
        int weaponsNum;
        bool right;
        bool secondAt015;  // "Whip2" shown 0.15 s in
        bool aliveAt035;   // the lash is still out 0.35 s in
    };
    for (Case c : {Case{1, true, false, false}, {2, false, true, true}, {5, true, true, true}}) {
        SCOPED_TRACE(c.weaponsNum);
        // Starts each case with an empty pool, so that the count of 1 at the end covers this case
        // alone.
        pools.pools.clear();
        pooled("Whip", 1);
        AbilityDetailData& s = stats(1);
        s.weapons_num = c.weaponsNum;
        s.weapon_range = 2.f;
        // Facing decides the side: the lash appears 1 unit in front of the owner, at x 4 or 2 for
        // an owner at 3, and facing left mirrors it by a negative x scale.
        owner->right = c.right;
        ownerEntity->setPosition({3.f, 4.f, 0.f});
        fire(1);
        Whip* whip = first<Whip>(1);
        ASSERT_NE(whip, nullptr);
        EXPECT_EQ(whip->isFilp, c.right);
        EXPECT_FLOAT_EQ(whip->entity().localScale().x, c.right ? 2.f : -2.f);
        EXPECT_FLOAT_EQ(whip->entity().localScale().y, 2.f);
        EXPECT_NEAR(whip->entity().position().x, c.right ? 4.f : 2.f, 1e-5f);
        EXPECT_NEAR(whip->entity().position().y, 4.f, 1e-5f);
        engine::Entity* second = whip->entity().find("Whip2");
        EXPECT_FALSE(second->activeSelf());
        ownerEntity->setPosition({30.f, 4.f, 0.f});  // the lash stays where it began
        seconds(0.15f);
        EXPECT_EQ(second->activeSelf(), c.secondAt015);
        EXPECT_NEAR(whip->entity().position().x, c.right ? 4.f : 2.f, 1e-5f);
        seconds(0.2f);
        EXPECT_EQ(whip->entity().activeSelf(), c.aliveAt035);
        seconds(0.1f);
        EXPECT_FALSE(whip->entity().activeSelf());
        seconds(1.f);
        EXPECT_EQ(pools.made("Whip"), 1u);  // no follow-up lash, whatever weapons_num
    }
}

// The lashes start 5 units to either side of the owner and move apart at speed 10, so half a
// second takes them to 10 and -10. The last check is at 1.2 s, past the ending of 1 s.
TEST_F(WhipTest, TheEvolvedWhipRunsBothLashesOutwardsForItsLife) {
    pooled("WhipS", 1);
    AbilityDetailData& s = stats(2);
    s.weapons_num = 4;  // ignored
    s.flay = 10.f;
    s.ending = 1.f;
    fire(2);
    WhipS* whip = first<WhipS>(2);
    ASSERT_NE(whip, nullptr);
    EXPECT_FLOAT_EQ(whip->whip1->position().x, 5.f);
    EXPECT_FLOAT_EQ(whip->whip2->position().x, -5.f);
    seconds(0.5f);
    EXPECT_NEAR(whip->whip1->position().x, 10.f, 1e-3f);
    EXPECT_NEAR(whip->whip2->position().x, -10.f, 1e-3f);
    seconds(0.7f);
    EXPECT_FALSE(whip->entity().activeSelf());
    EXPECT_EQ(pools.made("WhipS"), 1u);
}

// The child's name is also the text looked for in the log. The two names differ in case, and the
// search respects that.
TEST_F(WhipTest, ALashWithoutItsChildIsToldOnceAndNotMade) {
    struct Case {
        const char* weapon;
        int id;
        const char* child;
    };
    for (Case c : {Case{"Whip", 1, "Whip2"}, {"WhipS", 2, "whip2"}}) {
        pools.pools.clear();
        pooled(c.weapon, 2, c.child);
        stats(c.id);
        engine::LogCapture log;
        fire(c.id);
        fire(c.id);
        int told = 0;
        for (const auto& line : log.lines())
            told += line.find(c.child) != std::string::npos ? 1 : 0;
        EXPECT_EQ(told, 1) << c.weapon;
        EXPECT_TRUE(active(c.id).empty()) << c.weapon;
    }
}

}  // namespace
}  // namespace game::testing
