/*
 * Throws the pooled weapons with stats ids 5 and 6 in a simulated world and follows them until
 * their life ends. A test fills the pool and stats, places monsters, calls fire, then moves the
 * clock with seconds and reads active(id). Fire finds its target among the monsters already
 * placed, and the further doodles of an attack appear only as time passes.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "game/abilities/Doodle.h"
#include "game/abilities/DoodleS.h"
#include "tests/game/abilities/MeleeFixture.h"

namespace game::testing {
namespace {

using DoodleTest = MeleeTest;

TEST_F(DoodleTest, NoMonsterNearTheOwnerThrowsNoDoodleAndNoFollowUp) {
    for (int id : {5, 6}) {
        const char* pool = id == 5 ? "Doodle" : "DoodleS";
        pooled(pool, 3);
        // With weapons_num at 3, follow-ups would show within the second waited below: the next
        // test has both out after 0.55 s.
        stats(id).weapons_num = 3;
        monster({41.f, 0.f, 0.f});  // just outside the 40 units
        fire(id);
        EXPECT_TRUE(active(id).empty()) << id;
        seconds(1.f);
        EXPECT_TRUE(active(id).empty()) << id;
    }
}

TEST_F(DoodleTest, TheFirstFliesAtTheNearestMonsterTheOthersAnywhereEvenWithNoneNear) {
    pooled("Doodle", 3);
    stats(5).weapons_num = 3;
    engine::Entity* near = monster({20.f, 0.f, 0.f});
    monster({30.f, 10.f, 0.f});
    fire(5);
    auto doodles = active(5);
    ASSERT_EQ(doodles.size(), 1u);
    auto* first = dynamic_cast<Doodle*>(doodles[0]);
    engine::Vec2 v = first->body->velocity();
    // The nearer monster lies straight along +x. Aiming at the one at (30, 10) would give y a
    // third of x, at least 1.5 even at the lowest speed.
    EXPECT_GT(v.x, 0.f);
    EXPECT_NEAR(v.y, 0.f, 1e-5f);
    EXPECT_GE(v.length(), 5.f);  // an impulse of 5 to 19 on a body of mass 1
    EXPECT_LE(v.length(), 19.f);
    near->setPosition({500.f, 0.f, 0.f});  // no monster near for the follow-ups
    physics->syncTransforms();
    seconds(0.3f);
    EXPECT_EQ(active(5).size(), 2u);
    seconds(0.25f);
    doodles = active(5);
    ASSERT_EQ(doodles.size(), 3u);
    EXPECT_EQ(dynamic_cast<Doodle*>(doodles[2])->curAmonut, 3);
    seconds(1.f);
    EXPECT_EQ(pools.made("Doodle"), 3u);
}

TEST_F(DoodleTest, FliesForSixTenthsThenItsAreaHurtsUntilItsLifeEnds) {
    for (float ending : {1.f, 2.5f}) {
        SCOPED_TRACE(ending);
        pools.pools.clear();
        pooled("Doodle", 1);
        AbilityDetailData& s = stats(5);
        s.ending = ending;
        s.hurtand = 0.25f;
        s.weapon_range = 1.5f;
        monster({-20.f, 0.f, 0.f});
        fire(5);
        auto* doodle = first<Doodle>(5);
        ASSERT_NE(doodle, nullptr);
        EXPECT_FLOAT_EQ(doodle->hurtand, 0.25f);
        EXPECT_TRUE(doodle->isFilp);  // thrown to the -x side: drawn unflipped, full size
        EXPECT_FALSE(doodle->sprite->flipX);
        EXPECT_FLOAT_EQ(doodle->entity().localScale().x, 1.5f);
        EXPECT_FALSE(doodle->circle2D->enabled());
        EXPECT_FALSE(doodle->bgNode->activeSelf());
        seconds(0.5f);
        EXPECT_FALSE(doodle->circle2D->enabled());
        EXPECT_LT(doodle->entity().position().x, 0.f);  // on its way
        seconds(0.2f);
        EXPECT_TRUE(doodle->circle2D->enabled());
        EXPECT_TRUE(doodle->anim->GetBool("isAttack"));
        EXPECT_TRUE(doodle->bgNode->activeSelf());
        EXPECT_EQ(doodle->body->velocity(), engine::Vec2());
        engine::Vec3 sitting = doodle->entity().position();
        // Brings the clock to ending - 0.05 s, and the 0.15 s below to ending + 0.1 s. For an
        // ending of 1 that is 0.95 s, still there, and 1.1 s, gone. The area opens between 0.5 and
        // 0.7 s for both endings, so the flight does not stretch with the life.
        seconds(ending - 0.75f);
        EXPECT_TRUE(doodle->entity().activeSelf());
        EXPECT_EQ(doodle->entity().position(), sitting);
        seconds(0.15f);
        EXPECT_FALSE(doodle->entity().activeSelf());
        // The entity goes back to its pooled state, with flipX true as the fixture built it, so
        // the next throw does not inherit this one's pose.
        EXPECT_FALSE(doodle->anim->GetBool("isAttack"));
        EXPECT_FALSE(doodle->isFilp);
        EXPECT_TRUE(doodle->sprite->flipX);
    }
}

TEST_F(DoodleTest, TheEvolvedDoodleTellsEachTossAndFollowUp) {
    pooled("DoodleS", 2);
    stats(6).weapons_num = 2;
    monster({10.f, 0.f, 0.f});
    engine::LogCapture log;
    fire(6);
    seconds(0.3f);
    EXPECT_TRUE(log.inOrder({"发射", "curAmonut == 1", "发射"}));
    EXPECT_EQ(active(6).size(), 2u);
}

TEST_F(DoodleTest, ADoodleWithoutItsAreaIsToldOnceAndNotThrown) {
    pooled("Doodle", 2, "circle2D");
    // Called just to make the record exist, so that the absent collider is what stops the throw.
    stats(5);
    monster({10.f, 0.f, 0.f});
    engine::LogCapture log;
    fire(5);
    fire(5);
    int told = 0;
    for (const auto& line : log.lines())
        told += line.find("circle2D") != std::string::npos ? 1 : 0;
    EXPECT_EQ(told, 1);
    EXPECT_TRUE(active(5).empty());
}

}  // namespace
}  // namespace game::testing
