// Where the autopilot counts on its lash landing.

#include <gtest/gtest.h>

#include <vector>

#include "game/ui/battle/StrikeZone.h"

namespace game::testing {
namespace {

using engine::Vec2;

// Checks how many monsters a strike zone counts as hit for a given hero position, facing and list
// of monster positions. Each case gives the facing, whether a second lash covers the other side,
// and the expected count.
struct StrikeCase {
    const char* what;
    bool facingRight;
    bool bothSides;
    std::vector<Vec2> monsters;
    int struck;
};

TEST(StrikeZoneTest, CountsTheMonstersInTheBandBesideTheHero) {
    const std::vector<StrikeCase> cases{
        {"in front, level with the hero", true, false, {{3.f, 0.f}, {6.5f, 0.7f}}, 2},
        {"too near, too far, too high", true, false, {{0.5f, 0.f}, {7.5f, 0.f}, {3.f, 1.f}}, 0},
        {"behind, facing away", true, false, {{-3.f, 0.f}}, 0},
        {"behind, facing it", false, false, {{-3.f, 0.f}, {3.f, 0.f}}, 1},
        {"both sides with a second lash", true, true, {{-3.f, 0.f}, {3.f, 0.f}}, 2},
    };
    // The band runs from 1 to 7 beside the hero with a height limit of 0.8: {6.5, 0.7} is inside,
    // {7.5, 0} too far.
    const StrikeZone zone{1.f, 7.f, 0.8f, false, 0.f};
    for (const StrikeCase& c : cases) {
        StrikeZone z = zone;
        z.bothSides = c.bothSides;
        EXPECT_EQ(z.struck({}, c.facingRight, c.monsters), c.struck) << c.what;
    }
    // Seen from where the hero will stand.
    const std::vector<Vec2> one{{5.f, 2.f}};
    // From {1, 2} the monster lies at {4, 0}, inside the band; from the origin its height of 2
    // would rule it out.
    EXPECT_EQ(zone.struck({1.f, 2.f}, true, one), 1);
    EXPECT_EQ(StrikeZone{}.struck({}, true, one), 0) << "no whip, no lash";
}

}  // namespace
}  // namespace game::testing
