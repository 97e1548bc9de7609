/*
 * Checks the geometry between two shapes on layouts whose answers can be worked out by hand. It
 * goes from resting contacts, with their depth and normal, through coincident centres to moving
 * shapes, first as a yes-or-no sweep and then as a circle cast that reports where it hits. Most
 * results are compared within a small tolerance, since square roots and rotations round.
 */
#include "engine/physics/NarrowPhase.h"

#include <gtest/gtest.h>

#include <cmath>

namespace engine::physics {
namespace {

TEST(NarrowPhase, DepthAndNormalOfEveryPairOfShapes) {
    struct Case {
        const char* what;
        WorldShape a;
        WorldShape b;
        float depth;  // > 0 overlap; for a circle in the pair, -depth is the gap
        Vec2 normal;  // from a towards b
    };
    const float s = std::sqrt(0.5f);
    // Boxes are given by half extents. Beside the box, the centre at 1.8 is 0.3 off the face at
    // 1.5, so the depth is 0.5 - 0.3 = 0.2. Inside the box, the centre is 0.2 below the top face
    // and must travel that plus its radius to get out, 0.7. The aligned boxes overlap by 0.5 in x
    // and 1.5 in y, and the shallower axis gives depth and normal.
    const Case cases[] = {
        {"circles overlapping", makeCircle({0.f, 0.f}, 1.f), makeCircle({1.5f, 0.f}, 1.f), 0.5f, {1.f, 0.f}},
        {"circles apart", makeCircle({0.f, 0.f}, 1.f), makeCircle({0.f, -3.f}, 0.5f), -1.5f, {0.f, -1.f}},
        {"circle beside a box",
         makeCircle({1.8f, 0.f}, 0.5f),
         makeBox({0.f, 0.f}, {1.5f, 1.f}, 0.f),
         0.2f,
         {-1.f, 0.f}},
        {"circle off a box corner",
         makeCircle({2.5f, 2.f}, 0.5f),
         makeBox({0.f, 0.f}, {1.5f, 1.f}, 0.f),
         0.5f - std::sqrt(2.f),
         {-s, -s}},
        {"circle inside a box",
         makeCircle({0.f, 0.8f}, 0.5f),
         makeBox({0.f, 0.f}, {1.5f, 1.f}, 0.f),
         0.7f,
         {0.f, -1.f}},
        {"circle against a turned box's face",
         makeCircle({1.2f * s, 1.2f * s}, 0.5f),
         makeBox({0.f, 0.f}, {1.f, 1.f}, 45.f),
         0.3f,
         {-s, -s}},
        {"aligned boxes",
         makeBox({0.f, 0.f}, {1.f, 1.f}, 0.f),
         makeBox({1.5f, 0.5f}, {1.f, 1.f}, 0.f),
         0.5f,
         {1.f, 0.f}},
        {"turned box on an aligned one",
         makeBox({0.f, 0.f}, {1.f, 1.f}, 0.f),
         makeBox({0.f, 1.f + std::sqrt(2.f) - 0.25f}, {1.f, 1.f}, 45.f),
         0.25f,
         {0.f, 1.f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Manifold m = collide(c.a, c.b, 0);
        EXPECT_NEAR(m.depth, c.depth, 1e-4f);
        EXPECT_NEAR(m.normal.x, c.normal.x, 1e-4f);
        EXPECT_NEAR(m.normal.y, c.normal.y, 1e-4f);
        // The yes-or-no test must agree with the sign of the depth.
        EXPECT_EQ(overlaps(c.a, c.b), c.depth >= 0.f);
    }
}

TEST(NarrowPhase, CoincidentCentresStillPartTheSameWayEveryTime) {
    Manifold first = collide(makeCircle({1.f, 1.f}, 0.5f), makeCircle({1.f, 1.f}, 0.5f), 7);
    Manifold again = collide(makeCircle({1.f, 1.f}, 0.5f), makeCircle({1.f, 1.f}, 0.5f), 7);
    EXPECT_NEAR(first.normal.length(), 1.f, 1e-5f);
    EXPECT_EQ(first.normal, again.normal);
    // With no distance between the centres, the depth is the full sum of the radii, 0.5 + 0.5.
    EXPECT_FLOAT_EQ(first.depth, 1.f);
}

TEST(NarrowPhase, SweptOverlapCatchesWhatTheEndsMiss) {
    WorldShape wall = makeBox({0.f, 0.f}, {0.05f, 5.f}, 0.f);
    // The circle starts and ends 2.75 clear of the wall (3 - 0.2 - 0.05), so only the path between
    // can touch it. The next one travels at y = 6, its lower edge at 5.8, over the wall's top at
    // 5.
    EXPECT_TRUE(sweptOverlaps(makeCircle({-3.f, 0.f}, 0.2f), {6.f, 0.f}, wall));
    EXPECT_FALSE(sweptOverlaps(makeCircle({-3.f, 6.f}, 0.2f), {6.f, 0.f}, wall));
    EXPECT_TRUE(sweptOverlaps(makeBox({-3.f, 0.f}, {0.2f, 0.2f}, 30.f), {6.f, 0.f}, wall));
}

TEST(NarrowPhase, CirclesCastAgainstCirclesAndTurnedBoxes) {
    CastResult hit;
    ASSERT_TRUE(castCircle({-5.f, 0.f}, 0.5f, {1.f, 0.f}, 100.f, makeCircle({0.f, 0.f}, 1.f), hit));
    // 5 - 1 - 0.5: the distance is what the moving centre travels, while the point lies on the
    // target's surface. The normal faces back against the cast, unlike a manifold's, which runs
    // from a to b.
    EXPECT_NEAR(hit.distance, 3.5f, 1e-4f);
    EXPECT_NEAR(hit.point.x, -1.f, 1e-4f);
    EXPECT_NEAR(hit.normal.x, -1.f, 1e-4f);
    // A box turned 45 degrees meets the circle with its corner first.
    ASSERT_TRUE(castCircle({-5.f, 0.f}, 0.5f, {1.f, 0.f}, 100.f, makeBox({0.f, 0.f}, {1.f, 1.f}, 45.f), hit));
    EXPECT_NEAR(hit.distance, 5.f - std::sqrt(2.f) - 0.5f, 1e-4f);
    // A range of 2 ends short of the 3.5 needed. The next path runs 3 to the side of the centre,
    // more than the radii's sum of 1.5.
    EXPECT_FALSE(castCircle({-5.f, 0.f}, 0.5f, {1.f, 0.f}, 2.f, makeCircle({0.f, 0.f}, 1.f), hit));
    EXPECT_FALSE(castCircle({-5.f, 3.f}, 0.5f, {1.f, 0.f}, 100.f, makeCircle({0.f, 0.f}, 1.f), hit));
    // Starting inside: at once.
    ASSERT_TRUE(castCircle({0.2f, 0.f}, 0.5f, {1.f, 0.f}, 10.f, makeCircle({0.f, 0.f}, 1.f), hit));
    EXPECT_EQ(hit.distance, 0.f);
}

}  // namespace
}  // namespace engine::physics
