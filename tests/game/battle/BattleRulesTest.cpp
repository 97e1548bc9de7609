/*
 * Pins down battle rules that need no app or scene: experience per level, drops from breakables,
 * the timing and size of spawn forms, spawn positions, and pool sizes and names. Each test calls
 * free functions and compares their results with values written out by hand. Many table rows come
 * in pairs around a threshold, so a bound shifted by one is noticed. Spawn positions are random
 * and are therefore checked for their properties over many draws from a fixed seed.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/core/Random.h"
#include "game/battle/AssetPaths.h"
#include "game/battle/DropChoice.h"
#include "game/battle/ExperienceCurve.h"
#include "game/battle/SpawnForm.h"
#include "game/battle/SpawnPosition.h"

namespace game {
namespace {

TEST(ExperienceCurveTest, FollowsTheCurveAndDropsAfterLevelThirty) {
    struct Case {
        int level;
        float need;
    };
    // The levels surround the places where growth changes: 7 to 8 adds 80, 14 to 15 adds 580, 15
    // to 16 adds 80 again and 29 to 30 adds 580. From 31 the need falls to 2000, and it is the
    // same at 60.
    for (Case c : {Case{1, 40},
                   {2, 120},
                   {6, 440},
                   {7, 560},
                   {8, 640},
                   {14, 1160},
                   {15, 1740},
                   {16, 1820},
                   {28, 2860},
                   {29, 2940},
                   {30, 3520},
                   {31, 2000},
                   {60, 2000}}) {
        EXPECT_FLOAT_EQ(maxExperienceFor(c.level), c.need) << "level " << c.level;
    }
    EXPECT_LT(maxExperienceFor(31), maxExperienceFor(30));
}

TEST(DropChoiceTest, RowsByRollLuckAndTime) {
    struct Case {
        int roll, luck, gameTime, propId;
    };
    // The rows fit a as the distance of luck from 100, divided by ten, truncated and capped at 9,
    // then taken off the roll bounds 40, 65 and 85. Luck 150 gives 5, so prop 5 ends at roll 35.
    // Rolls past the last bound go by the clock, with s as half the seconds into the minute: time
    // 125 is 5 s in, s is 2, and the prop is 9.
    const Case cases[] = {
        {1, 100, 0, 4},    {30, 100, 0, 4},    {31, 100, 0, 5},   {40, 100, 0, 5},   // luck 100: a = 0
        {40, 150, 0, 7},   {40, 50, 0, 7},     {35, 150, 0, 5},   {36, 150, 0, 7},   // a = 5 either way
        {55, 100, 0, 7},   {56, 100, 0, 0},    {65, 100, 0, 0},   {61, 150, 0, 6},   // nothing, then magnet
        {75, 100, 0, 6},   {76, 100, 0, 4},    {85, 100, 0, 4},   {81, 150, 0, 0},   // coins or the clock
        {90, 100, 125, 9}, {90, 100, 150, 0},  {86, 100, 2, 8},   {86, 100, 6, 10},  // s = 2, 15, 1, 3
        {100, 100, 8, 12}, {100, 100, 71, 13}, {100, 100, 60, 0}, {86, 100, 1, 0},   // s = 4, 5, 0, 0
        {76, 0, 0, 4},     {77, 9, 0, 0},      {85, 210, 0, 0},   {31, 0, 0, 5},     // a capped at 9
        {32, 0, 0, 7},     {40, 91, 0, 5},     {40, 89, 0, 7},    {40, 109, 0, 5},   // truncated toward 0
    };
    for (const Case& c : cases) {
        EXPECT_EQ(dropPropIdFor(c.roll, c.luck, c.gameTime), c.propId)
            << "roll " << c.roll << " luck " << c.luck << " time " << c.gameTime;
    }
}

TEST(SpawnFormTest, FiringSecondsAndAmounts) {
    // Over a whole minute (seconds 1..59 and the closing second 0), how many each form asks for.
    struct Case {
        int fom, mount;
        std::set<int> seconds;
        int amount;
    };
    // Forms 3 and 4 split the mount over their firings in the minute: 10 over four is 2.5 and
    // gives 3, 9 over two is 4.5 and gives 5. Form 6 does not divide this way, as 50 gives 20 at
    // each of six firings.
    const Case cases[] = {
        {1, 30, {1}, 30},  {3, 10, {0, 15, 30, 45}, 3},          {4, 9, {0, 30}, 5},
        {5, 12, {30}, 12}, {6, 50, {0, 10, 20, 30, 40, 50}, 20}, {7, 25, {1}, 25},
    };
    for (const Case& c : cases) {
        std::set<int> fired;
        // Trying every second also shows that a form stays silent in between.
        for (int s = 0; s < 60; ++s) {
            if (formFires(c.fom, s)) fired.insert(s);
        }
        EXPECT_EQ(fired, c.seconds) << "form " << c.fom;
        EXPECT_EQ(formAmount(c.fom, c.mount), c.amount) << "form " << c.fom;
    }
    for (int s = 0; s < 60; ++s)
        EXPECT_TRUE(formFires(2, s));
    // Form 2 fires each second, so 90 a minute is 1.5 at a time and becomes 2.
    EXPECT_EQ(formAmount(2, 90), 2);
    EXPECT_EQ(formAmount(2, 60), 1);
    EXPECT_FALSE(formFires(8, 1));  // unknown forms never fire
}

TEST(SpawnPositionTest, HorizontalStripSpawnsBesideTheHero) {
    engine::Random random(7);
    // The hero stands off y = 0 on purpose: a range of -25 to 24 measured from y = 3 would reach
    // 27 and fail the bounds below.
    const engine::Vec3 hero{230.f, 3.f, 0.f};
    std::set<int> offsets;
    bool left = false;
    bool right = false;
    for (int i = 0; i < 2000; ++i) {
        engine::Vec3 p = spawnPosition(2, hero, 50.f, random);
        const float dx = p.x - hero.x;
        const float c = std::abs(dx);
        EXPECT_GE(c, 60.f);
        EXPECT_LE(c, 69.f);
        EXPECT_EQ(c, std::floor(c));
        EXPECT_GE(p.y, -25.f);  // absolute, not around the hero
        EXPECT_LE(p.y, 24.f);
        EXPECT_EQ(p.z, 0.f);
        offsets.insert(static_cast<int>(c));
        (dx < 0 ? left : right) = true;
    }
    // Whole offsets from 60 to 69 make ten values, and with 2000 draws missing one by chance is
    // practically impossible.
    EXPECT_EQ(offsets.size(), 10u);
    EXPECT_TRUE(left && right);
}

TEST(SpawnPositionTest, VerticalStripSpawnsAboveOrBelowOnTheStrip) {
    engine::Random random(11);
    // The x results of 5 and -5 ignore the hero's -3, while y is the hero's 410 plus or minus the
    // distance of 50.
    const engine::Vec3 hero{-3.f, 410.f, 0.f};
    std::set<std::pair<float, float>> seen;
    for (int i = 0; i < 200; ++i) {
        engine::Vec3 p = spawnPosition(3, hero, 50.f, random);
        EXPECT_TRUE(p.x == 5.f || p.x == -5.f) << p.x;
        EXPECT_TRUE(p.y == 460.f || p.y == 360.f) << p.y;
        seen.insert({p.x, p.y});
    }
    // Two sides in x and two in y must occur in all four combinations, so the two choices are not
    // tied together.
    EXPECT_EQ(seen.size(), 4u);
}

TEST(SpawnPositionTest, OpenGroundSpawnsOnACircleInWholeDegrees) {
    engine::Random random(3);
    const engine::Vec3 hero{12.f, -8.f, 0.f};
    // 2 and 3 are the strips tested above; these other values all use the circle.
    for (int newg : {1, 4, 0}) {
        for (int i = 0; i < 200; ++i) {
            engine::Vec3 p = spawnPosition(newg, hero, 50.f, random);
            const engine::Vec2 d = p.xy() - hero.xy();
            EXPECT_NEAR(d.length(), 50.f, 1e-3f);
            const float degrees = std::atan2(d.y, d.x) * engine::kRadToDeg;
            EXPECT_NEAR(degrees, std::round(degrees), 1e-2f);
        }
    }
}

TEST(AssetPathsTest, PoolStartCountsAndWeaponPools) {
    EXPECT_EQ(monsterStartCount(18, 9), 100);  // the ring guard wins over the boss rule
    EXPECT_EQ(monsterStartCount(21, 9), 1);
    EXPECT_EQ(monsterStartCount(3, 6), 10);
    EXPECT_STREQ(weaponPoolName(22), "CapS");
    EXPECT_STREQ(weaponPoolName(17), "Needle");
    // A null name means that the id has no pool here, so a caller has to test for it before using
    // the result as text.
    for (int id : {7, 8, 23, 28, 29, 30, 32, 19})
        EXPECT_EQ(weaponPoolName(id), nullptr) << id;
}

}  // namespace
}  // namespace game
