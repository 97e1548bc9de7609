/*
 * Follows needles that chain: a needle's first hit makes the next one at the hit point, until
 * weapons_num is reached. The tests call setNewNeedle themselves in place of a collision, so the
 * moment of each hit is exact. The needles of a throw share one life through hasTime, which a
 * follow-up takes over from the needle before it. Each test runs for ids 17 and 18.
 */
#include <gtest/gtest.h>

#include "game/abilities/Needle.h"
#include "tests/game/abilities/WeaponFixture.h"

namespace game::testing {
namespace {

class NeedleTest : public WeaponTest, public ::testing::WithParamInterface<int> {
protected:
    int id() const { return GetParam(); }
    // Gives the needle at place i among the active ones, or null when there are fewer, so check
    // the count before using the result.
    Needle* needle(size_t i) {
        auto needles = active(id());
        return i < needles.size() ? dynamic_cast<Needle*>(needles[i]) : nullptr;
    }
};

TEST_P(NeedleTest, EachNeedleMakesOneFollowUpAtItsFirstHitFromTheHitPoint) {
    stats(id()).weapons_num = 3;
    monster({10.f, 0.f, 0.f});
    monster({10.f, 8.f, 0.f});
    fire(id());
    seconds(0.5f);
    Needle* first = needle(0);
    ASSERT_NE(first, nullptr);
    first->setNewNeedle();  // its first monster
    ASSERT_EQ(active(id()).size(), 2u);
    Needle* second = needle(1);
    EXPECT_EQ(second->curAmonut, 2);
    EXPECT_NEAR(second->entity().position().x, first->entity().position().x, 1e-4f);
    EXPECT_NEAR(second->hasTime, first->hasTime, 1e-6f) << "the throw's life is shared";
    first->setNewNeedle();  // a second monster: nothing more
    EXPECT_EQ(active(id()).size(), 2u);
    second->setNewNeedle();  // the follow-up goes on chaining
    EXPECT_EQ(active(id()).size(), 3u);
    needle(2)->setNewNeedle();  // the throw's weapons_num is reached
    EXPECT_EQ(active(id()).size(), 3u);
}

TEST_P(NeedleTest, TheNeedlesOfOneThrowEndWithTheFirstNeedlesLife) {
    AbilityDetailData& s = stats(id());
    s.weapons_num = 2;
    s.ending = 1.f;
    monster({10.f, 0.f, 0.f});
    fire(id());
    seconds(0.6f);
    needle(0)->setNewNeedle();
    ASSERT_EQ(active(id()).size(), 2u);
    // The second needle is only 0.5 s old here. With a life of its own it would fly until 1.6 s,
    // but it inherited the 0.6 s already used.
    seconds(0.5f);  // 1.1 s since the throw
    EXPECT_TRUE(active(id()).empty());
}

TEST_P(NeedleTest, AfterTheSharedLifeTheNeedleMakesNoneAndTheEvolvedOneEndsAtOnce) {
    stats(id()).weapons_num = 3;
    monster({10.f, 0.f, 0.f});
    fire(id());
    Needle* first = needle(0);
    first->hasTime = first->ending;  // its flight has used up the throw's life
    first->setNewNeedle();
    // Id 17 makes no follow-up once the life is used up and sets its time back to 0. Id 18 still
    // makes one, which is gone within two frames because it takes over the spent time.
    if (id() == 17) {
        EXPECT_EQ(active(id()).size(), 1u);
        EXPECT_EQ(first->hasTime, 0.f);
    } else {
        ASSERT_EQ(active(id()).size(), 2u);
        Ability* late = needle(1);
        frames(2);
        EXPECT_FALSE(late->entity().activeSelf());
    }
}

TEST_P(NeedleTest, ANeedleWithoutATargetEndsAtOnceAndMakesNoFollowUp) {
    stats(id()).weapons_num = 3;
    fire(id());
    EXPECT_TRUE(active(id()).empty());
    seconds(0.5f);
    EXPECT_TRUE(active(id()).empty());
}

INSTANTIATE_TEST_SUITE_P(Needles, NeedleTest, ::testing::Values(17, 18));

}  // namespace
}  // namespace game::testing
