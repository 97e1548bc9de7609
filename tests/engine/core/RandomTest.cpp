/*
 * Checks the seeded generator's ranges, spread and repeatability. Integer ranges leave out their
 * maximum while real ranges include it, and the tests probe both edges by drawing many values.
 * Each generator gets a fixed seed, so a run draws the same numbers every time and the statistical
 * bounds can't fail by chance from one run to the next.
 */
#include "engine/core/Random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <map>
#include <vector>

namespace engine {
namespace {

TEST(Random, IntegerRangesExcludeTheMaximumAndReachEveryOtherValue) {
    struct Case {
        int min;
        int max;
    };
    const Case cases[] = {{0, 1}, {0, 2}, {0, 3}, {-5, 5}, {10, 17}, {-3, -1}, {1000, 1013}};
    Random random(7);
    for (const auto& c : cases) {
        std::map<int, int> seen;
        for (int i = 0; i < 2000; ++i) {
            int v = random.range(c.min, c.max);
            ASSERT_GE(v, c.min) << c.min << ".." << c.max;
            ASSERT_LT(v, c.max) << c.min << ".." << c.max;
            ++seen[v];
        }
        // The widest case, 1000 to 1013, has 13 possible values, so 2000 draws give each about 154
        // chances to appear.
        EXPECT_EQ(seen.size(), static_cast<size_t>(c.max - c.min)) << c.min << ".." << c.max;
    }
}

TEST(Random, EmptyAndExtremeIntegerRanges) {
    Random random(11);
    EXPECT_EQ(random.range(4, 4), 4);
    EXPECT_EQ(random.range(9, 2), 9);
    bool negative = false;
    bool positive = false;
    for (int i = 0; i < 200; ++i) {
        // The width of this range is 4294967295, which doesn't fit in an int, so a signed
        // subtraction would overflow.
        int v = random.range(INT_MIN, INT_MAX);
        ASSERT_NE(v, INT_MAX);
        negative |= v < 0;
        positive |= v > 0;
    }
    EXPECT_TRUE(negative && positive);
}

TEST(Random, IntegerDrawsAreEvenlySpread) {
    Random random(2024);
    constexpr int kDraws = 60000;
    std::vector<int> counts(6);
    for (int i = 0; i < kDraws; ++i)
        ++counts[random.range(0, 6)];
    for (int count : counts) {
        // 60000 draws over six values average 10000 each, and the integer arithmetic puts the
        // bounds at 9500 and 10500, both excluded.
        EXPECT_GT(count, kDraws / 6 * 95 / 100);
        EXPECT_LT(count, kDraws / 6 * 105 / 100);
    }
}

TEST(Random, RealRangesIncludeBothEnds) {
    struct Case {
        float min;
        float max;
    };
    const Case cases[] = {{0.f, 1.f},    {-2.5f, 2.5f}, {0.7f, 1.9f},
                          {-0.7f, 0.1f}, {3.f, 3.f},    {100.f, 100.5f}};
    Random random(5);
    for (const auto& c : cases) {
        // Starting from the opposite ends lets the first draw replace both values.
        float low = c.max;
        float high = c.min;
        for (int i = 0; i < 5000; ++i) {
            float v = random.range(c.min, c.max);
            ASSERT_GE(v, c.min);
            ASSERT_LE(v, c.max);
            low = std::min(low, v);
            high = std::max(high, v);
        }
        // The draws fill the range rather than a corner of it.
        EXPECT_LT(low - c.min, (c.max - c.min) * 0.01f + 1e-6f) << c.min << ".." << c.max;
        // The slack is one percent of the width, and the added 1e-6 keeps the strict comparison
        // true for the range from 3 to 3, whose width is zero.
        EXPECT_LT(c.max - high, (c.max - c.min) * 0.01f + 1e-6f) << c.min << ".." << c.max;
    }
}

TEST(Random, TheTopOfARealRangeIsTheMaximumItself) {
    // This seed's first draw is exactly 1, where min + (max - min) rounds above max for these bounds.
    constexpr uint64_t kSeedDrawingOne = 76502453;
    EXPECT_EQ(Random(kSeedDrawingOne).value(), 1.f);
    EXPECT_EQ(Random(kSeedDrawingOne).range(0.7f, 1.9f), 1.9f);
    EXPECT_EQ(Random(kSeedDrawingOne).range(-0.7f, 0.1f), 0.1f);
}

TEST(Random, TheSameSeedGivesTheSameSequence) {
    Random a(123456789);
    Random b(123456789);
    Random other(123456790);
    int differences = 0;
    for (int i = 0; i < 100; ++i) {
        uint32_t x = a.next();
        ASSERT_EQ(x, b.next());
        differences += x != other.next() ? 1 : 0;
    }
    EXPECT_GT(differences, 90);

    // Seeding again starts the sequence over, mixed draws included.
    Random c(99);
    // Braced initializers are evaluated left to right, so both vectors make their three draws in
    // the same order.
    std::vector<float> first{static_cast<float>(c.range(0, 100)), c.range(0.f, 1.f), c.value()};
    c.seed(99);
    std::vector<float> again{static_cast<float>(c.range(0, 100)), c.range(0.f, 1.f), c.value()};
    EXPECT_EQ(first, again);
}

TEST(Random, FollowsTheReferencePcg32StreamSoReplaysSurviveRebuilds) {
    // pcg32_srandom_r(42, 42) of the reference implementation.
    Random random(42);
    const uint32_t expected[] = {1085446021u, 176895750u, 789123591u, 1684778745u, 4229066268u};
    for (uint32_t e : expected)
        EXPECT_EQ(random.next(), e);
}

}  // namespace
}  // namespace engine
