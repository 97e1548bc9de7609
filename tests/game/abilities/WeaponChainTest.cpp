/*
 * Runs weapons through whole attacks on a stepped clock and checks how many shots are alive, where
 * they are and which way they head. A test fills the stats of a weapon id, places a monster if the
 * weapon aims, calls `fire` once and then steps the world; follow-up shots come out of the
 * stepping, not out of more calls to `fire`. Stats and monsters have to be in place before `fire`,
 * since the first shot is launched inside it. `active` lists live shots in pool order, so with a
 * fresh pool the index is also the order of launch.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "game/abilities/Hatchet.h"
#include "game/abilities/LeftWing.h"
#include "game/abilities/Staff.h"
#include "tests/game/abilities/WeaponFixture.h"

namespace game::testing {
namespace {

using ChainTest = WeaponTest;

// The samples fit bolts leaving at 0, 0.2 and 0.4 s, each living 2 s from its own launch: they end
// at 2.0, 2.2 and 2.4 s. A life counted from the start of the attack would drop all three
// together.
TEST_F(ChainTest, AStaffAttackIsThreeBoltsApartEachLivingItsEnding) {
    AbilityDetailData& s = stats(3);
    s.weapons_num = 3;
    s.ending = 2.f;
    monster({10.f, 0.f, 0.f});
    fire(3);
    struct Step {
        float at;  // seconds after the attack began
        size_t bolts;
    };
    float now = 0.f;
    for (Step step : {Step{0.1f, 1}, {0.3f, 2}, {0.5f, 3}, {1.9f, 3}, {2.1f, 2}, {2.3f, 1}, {2.5f, 0}}) {
        // `seconds` takes a duration, so the sample times are turned into differences. It rounds
        // to whole frames, and the samples sit halfway between launches and ends so that a frame
        // of rounding can't change a count.
        seconds(step.at - now);
        now = step.at;
        EXPECT_EQ(active(3).size(), step.bolts) << step.at;
    }
    // `made` counts inactive entities as well, so it still reads 3 when no bolt is left alive.
    EXPECT_EQ(pools.made("Staff"), 3u);  // one entity per bolt, none made twice
}

// Strikes of weapon 11 live 0.3 s and overlap by 0.1 s: they run 0 to 0.3, 0.2 to 0.5 and 0.4 to
// 0.7, which gives the counts 1, 2, 1, 2, 1, 0. Weapon 4 ignores both the count of 3 and the
// ending of 2, and weapon 16 spends its count at once instead of over time.
TEST_F(ChainTest, EachWeaponSpacesItsChainItsOwnWay) {
    struct Sample {
        float at;
        size_t alive;
    };
    struct Case {
        int id;
        std::vector<Sample> samples;  // weapons_num 3, ending 2
    };
    const std::vector<Sample> stream = {{0.1f, 1}, {0.3f, 2}, {0.5f, 3}, {2.1f, 2}, {2.5f, 0}};
    const Case cases[] = {
        {3, stream},
        {21, stream},
        {28, stream},
        {9, stream},
        {15, stream},
        {4, {{0.1f, 1}, {0.5f, 1}, {0.9f, 1}, {1.1f, 0}}},                              // one beam of 1 s
        {16, {{0.01f, 3}, {1.9f, 3}, {2.1f, 0}}},                                       // the ring at once
        {11, {{0.1f, 1}, {0.25f, 2}, {0.35f, 1}, {0.45f, 2}, {0.55f, 1}, {0.85f, 0}}},  // 0.3 s strikes
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        AbilityDetailData& s = stats(c.id);
        s.weapons_num = 3;
        s.ending = 2.f;
        engine::Entity* target = monster({0.f, 30.f, 0.f});
        fire(c.id);
        float now = 0.f;
        for (Sample sample : c.samples) {
            seconds(sample.at - now);
            now = sample.at;
            EXPECT_EQ(active(c.id).size(), sample.alive) << sample.at;
        }
        // The cases share one world, so each removes its monster before the next places its own.
        target->destroy();
        seconds(3.f);
    }
}

// The rotation is read on the beam's entity itself, not on its sprite child as for a bolt. A
// monster straight above gives 90 degrees. The beam takes the owner's new position while frames
// run, hence the two frames before the check.
TEST_F(ChainTest, TheEvolvedStaffTurnsWhollyAndStaysOnItsOwner) {
    stats(4);
    monster({0.f, 20.f, 0.f});
    fire(4);
    Ability* beam = active(4).front();
    EXPECT_NEAR(beam->entity().localRotation(), 90.f, 1e-3f);
    ownerEntity->setPosition({3.f, 4.f, 0.f});
    frames(2);
    EXPECT_EQ(beam->entity().position(), engine::Vec3(3.f, 4.f, 0.f));
}

// The first bolt heads along (1, 0). Then the owner stands at (0, 5) and the monster at (0, 20),
// so a fresh aim gives (0, 1), while a direction kept from the first bolt would leave `curRoad.y`
// at 0. `curAmonut` is the bolt's number in the chain, counted from 1.
TEST_F(ChainTest, EachFollowUpIsAimedAnewFromTheOwnersPlace) {
    stats(3).weapons_num = 2;
    engine::Entity* target = monster({10.f, 0.f, 0.f});
    fire(3);
    Staff* firstBolt = first<Staff>(3);
    ASSERT_NE(firstBolt, nullptr);
    EXPECT_NEAR(firstBolt->curRoad.x, 1.f, 1e-5f);
    // The monster and the owner move before the second bolt leaves.
    ownerEntity->setPosition({0.f, 5.f, 0.f});
    target->setPosition({0.f, 20.f, 0.f});
    // The target search goes through the physics world, which has to be given the collider's new
    // place.
    physics->syncTransforms();
    seconds(0.25f);
    auto bolts = active(3);
    ASSERT_EQ(bolts.size(), 2u);
    auto* second = dynamic_cast<Staff*>(bolts[1]);
    EXPECT_NEAR(second->curRoad.y, 1.f, 1e-5f);
    EXPECT_EQ(second->curAmonut, 2);
    EXPECT_NEAR(second->entity().position().x, 0.f, 1e-3f);
}

// Speed 10 for 0.5 s is 5 units. One frame moves the bolt 0.2, so the tolerance of 0.05 also
// catches a single step too many or too few.
TEST_F(ChainTest, ABoltTravelsAtItsSpeedWithItsSpriteTurned) {
    stats(3).flay = 10.f;
    monster({0.f, 10.f, 0.f});
    fire(3);
    seconds(0.5f);
    Staff* bolt = first<Staff>(3);
    ASSERT_NE(bolt, nullptr);
    EXPECT_NEAR(bolt->entity().position().y, 5.f, 0.05f);
    EXPECT_NEAR(bolt->entity().find("sprite")->localRotation(), 90.f, 1e-3f);
}

TEST_F(ChainTest, WithoutAMonsterInRangeTheAimingWeaponsFireNothing) {
    struct Case {
        int id;
        float radius;
    };
    for (Case c :
         {Case{3, 40.f}, {4, 40.f}, {21, 40.f}, {22, 40.f}, {28, 30.f}, {29, 30.f}, {17, 30.f}, {18, 30.f}}) {
        SCOPED_TRACE(c.id);
        // Three shots, so that a chain started in spite of the missing target would show up during
        // the half second below.
        stats(c.id).weapons_num = 3;
        // The margin of 2 is larger than the monster's collider radius of 0.5, so the whole
        // collider is outside the search circle here and inside it after the move.
        engine::Entity* far = monster({c.radius + 2.f, 0.f, 0.f});
        fire(c.id);
        EXPECT_TRUE(active(c.id).empty());
        seconds(0.5f);
        EXPECT_TRUE(active(c.id).empty()) << "no follow-ups either";
        // Inside the radius the same weapon fires.
        far->setPosition({c.radius - 2.f, 0.f, 0.f});
        physics->syncTransforms();
        fire(c.id);
        EXPECT_EQ(active(c.id).size(), 1u);
        far->destroy();
        seconds(3.f);
    }
}

TEST_F(ChainTest, TheUnaimedWeaponsFireWithNoMonsterNear) {
    for (int id : {9, 10, 11, 12, 15, 16, 30, 32}) {
        stats(id);
        fire(id);
        EXPECT_FALSE(active(id).empty()) << id;
    }
}

// With the owner at (100, 50) the strike lands with x from 65 to 134 and y from 40 to 61, x being
// a whole number. The spot is random, so twenty strikes are sampled.
TEST_F(ChainTest, LightningWithoutAMonsterStrikesARandomSpotNearTheOwner) {
    stats(11);
    ownerEntity->setPosition({100.f, 50.f, 0.f});
    for (int i = 0; i < 20; ++i) {
        fire(11);
        auto strikes = active(11);
        ASSERT_FALSE(strikes.empty());
        engine::Vec3 at = strikes.back()->entity().position();
        EXPECT_GE(at.x, 100.f - 35.f);
        EXPECT_LE(at.x, 100.f + 34.f);
        EXPECT_GE(at.y, 50.f - 10.f);
        EXPECT_LE(at.y, 50.f + 11.f);
        EXPECT_EQ(at.x, std::floor(at.x));
        // Outlasts the 0.3 s strike, so its entity is free again and `back()` is the strike of the
        // current round.
        seconds(0.4f);
    }
}

TEST_F(ChainTest, LightningStrikesAMonsterInRangeAndItsBoltFalls) {
    stats(11);
    monster({10.f, 5.f, 0.f});
    fire(11);
    Ability* strike = active(11).front();
    EXPECT_EQ(strike->entity().position(), engine::Vec3(10.f, 5.f, 0.f));
    EXPECT_NEAR(strike->entity().find("lightning")->localPosition().y, 50.f, 1e-4f);
    frames(5);
    EXPECT_NEAR(strike->entity().find("lightning")->localPosition().y, 50.f - 400.f * 5 * kFrame, 1e-3f);
    seconds(0.35f);
    EXPECT_TRUE(active(11).empty()) << "a strike lives 0.3 s whatever its ending";
}

// The follow-up is what hides the side bolts of the strike before it. At 0.25 s both strikes are
// alive, as the first still has 0.05 s to go.
TEST_F(ChainTest, EvolvedLightningShowsItsSideBoltsUntilTheFollowUp) {
    stats(12).weapons_num = 2;
    fire(12);
    Ability* strike = active(12).front();
    EXPECT_TRUE(strike->entity().find("left")->activeSelf());
    EXPECT_TRUE(strike->entity().find("right")->activeSelf());
    seconds(0.25f);
    EXPECT_FALSE(strike->entity().find("left")->activeSelf());
    EXPECT_EQ(active(12).size(), 2u);
}

// A zero facing gives the arrow no direction, so its speed of 10 moves it nowhere, yet its life
// still runs out: it is there at 0.9 s and gone at 1.1 s. The start is scattered around the owner,
// from -1 to 3 on each axis.
TEST_F(ChainTest, ArrowsBeforeTheOwnerMovedStayWhereTheyAppearAndVanishAfterEnding) {
    stats(9).ending = 1.f;
    owner->dir = {0.f, 0.f};
    fire(9);
    Ability* arrow = active(9).front();
    engine::Vec3 start = arrow->entity().position();
    EXPECT_GE(start.x, -1.f);
    EXPECT_LE(start.x, 3.f);
    EXPECT_GE(start.y, -1.f);
    EXPECT_LE(start.y, 3.f);
    seconds(0.9f);
    EXPECT_EQ(arrow->entity().position(), start);
    seconds(0.2f);
    EXPECT_TRUE(active(9).empty());
}

TEST_F(ChainTest, ArrowsFlyAlongTheOwnersFacing) {
    stats(9);
    owner->dir = {0.f, -1.f};
    fire(9);
    Ability* arrow = active(9).front();
    // The start is random, so the flight is measured from where this arrow really appeared.
    engine::Vec3 start = arrow->entity().position();
    seconds(0.5f);
    EXPECT_NEAR(arrow->entity().position().y, start.y - 5.f, 0.05f);
    EXPECT_NEAR(arrow->entity().find("sprite")->localRotation(), -90.f, 1e-3f);
}

// A cap that gets further than 45 in x or 20 in y from its owner is put at the opposite point,
// both axes negated even if only one limit was passed. The third case moves along (0.6, 0.8) by 20
// a frame and goes from (24, 32) to (-24, -32). As `curRoad` is kept, the cap then flies back
// towards the owner.
TEST_F(ChainTest, ACapIsReflectedThroughItsOwnerAndKeepsItsDirection) {
    struct Case {
        engine::Vec3 monsterAt;
        float flay;
        int frames;
        engine::Vec3 expected;
    };
    // Steps of flay x 0.02: (20, 0) reaches 60 > 45; (0, 10) reaches 30 > 20; (12, 16) reaches y 32 > 20.
    for (Case c : {Case{{30.f, 0.f, 0.f}, 1000.f, 3, {-60.f, 0.f, 0.f}},
                   Case{{0.f, 15.f, 0.f}, 500.f, 3, {0.f, -30.f, 0.f}},
                   Case{{15.f, 20.f, 0.f}, 1000.f, 2, {-24.f, -32.f, 0.f}}}) {
        SCOPED_TRACE(c.expected.x);
        stats(21).flay = c.flay;
        engine::Entity* target = monster(c.monsterAt);
        fire(21);
        auto* cap = dynamic_cast<PooledWeapon*>(active(21).front());
        engine::Vec3 road = cap->curRoad;
        frames(c.frames);
        EXPECT_NEAR(cap->entity().position().x, c.expected.x, 1e-2f);
        EXPECT_NEAR(cap->entity().position().y, c.expected.y, 1e-2f);
        EXPECT_EQ(cap->curRoad, road);
        target->destroy();
        // Longer than the cap's 2 s life, so that `front()` in the next case is the new cap and
        // not this one.
        seconds(2.5f);
    }
}

// Four hatchets divide the circle into steps of 90 degrees, and the first is already one step
// round, so the angles run from 90 to 360 and not from 0. The scale is 1.4 although the stats ask
// for 1.
TEST_F(ChainTest, HatchetSThrowsItsWholeRingAtOnceEvenlySpread) {
    AbilityDetailData& s = stats(16);
    s.weapons_num = 4;
    s.flay = 10.f;
    fire(16);
    auto ring = active(16);
    ASSERT_EQ(ring.size(), 4u);
    const float degrees[] = {90.f, 180.f, 270.f, 360.f};
    for (size_t i = 0; i < ring.size(); ++i) {
        auto* hatchet = dynamic_cast<Hatchet*>(ring[i]);
        engine::Vec2 v = hatchet->rig->velocity();
        EXPECT_NEAR(v.x, 10.f * std::cos(degrees[i] * engine::kDegToRad), 1e-4f) << i;
        EXPECT_NEAR(v.y, 10.f * std::sin(degrees[i] * engine::kDegToRad), 1e-4f) << i;
        EXPECT_NEAR(hatchet->entity().localScale().x, 1.4f, 1e-6f);
    }
}

// The upward speed is exactly `flay`, while the sideways speed is random within 3 either way. One
// second is enough for the spin to reach 200, where it stops growing.
TEST_F(ChainTest, AHatchetIsThrownUpwardAndSpinsUpToItsLimit) {
    stats(15).flay = 10.f;
    fire(15);
    auto* hatchet = first<Hatchet>(15);
    ASSERT_NE(hatchet, nullptr);
    EXPECT_EQ(hatchet->rig->velocity().y, 10.f);
    EXPECT_LE(std::abs(hatchet->rig->velocity().x), 3.f);
    seconds(1.f);
    EXPECT_FLOAT_EQ(hatchet->rig->angularVelocity(), 200.f);
}

// For these weapons `weaponsNum` counts volleys, not feathers: weapon 30 sends 3 feathers a volley
// and weapon 32 sends 20, so two volleys make 6 and 40. Both totals are of live feathers, which
// works because the 2 s life outlasts the test.
struct VolleyCase {
    int id;
    int weaponsNum;
    size_t firstVolley;
    size_t afterSecond;
};

class VolleyTest : public WeaponTest, public ::testing::WithParamInterface<VolleyCase> {};

// A feather's `pos` is its place in the volley and decides its direction. Weapon 30 points at 180,
// 135 and 225 degrees; weapon 32 goes round in steps of 18, so place 5 is at 90 degrees and twenty
// places close the circle.
TEST_P(VolleyTest, VolleysLeaveTogetherAndTheNextFollowsAfterATenth) {
    const VolleyCase& c = GetParam();
    stats(c.id).weapons_num = c.weaponsNum;
    fire(c.id);
    auto feathers = active(c.id);
    ASSERT_EQ(feathers.size(), c.firstVolley);
    for (size_t place = 0; place < feathers.size(); ++place) {
        auto* feather = dynamic_cast<LeftWing*>(feathers[place]);
        EXPECT_EQ(feather->pos, static_cast<int>(place));
        engine::Vec3 expected;
        if (c.id == 30) {
            const engine::Vec3 wing[] = {
                {-1.f, 0.f, 0.f}, {-0.70710677f, 0.70710677f, 0.f}, {-0.70710677f, -0.70710677f, 0.f}};
            expected = wing[place];
        } else {
            float a = static_cast<float>(place) * 18.f * engine::kDegToRad;
            expected = {std::cos(a), std::sin(a), 0.f};
        }
        EXPECT_NEAR(feather->curRoad.x, expected.x, 1e-5f) << place;
        EXPECT_NEAR(feather->curRoad.y, expected.y, 1e-5f) << place;
    }
    seconds(0.15f);
    EXPECT_EQ(active(c.id).size(), c.afterSecond);
    seconds(0.5f);
    EXPECT_EQ(active(c.id).size(), c.afterSecond) << "no third volley";
}

INSTANTIATE_TEST_SUITE_P(Wings, VolleyTest,
                         ::testing::Values(VolleyCase{30, 1, 3, 3}, VolleyCase{30, 2, 3, 6},
                                           VolleyCase{32, 1, 20, 20}, VolleyCase{32, 2, 20, 40}));

}  // namespace
}  // namespace game::testing
