// The autopilot's steering: clear of the crowd, towards what it wants.

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <vector>

#include "game/ui/battle/AutopilotSteering.h"

namespace game::testing {
namespace {

using engine::Vec2;

// A wall of monsters `distance` east of the hero, from 6 south to 6 north.
std::vector<Vec2> wallEastAt(float distance) {
    std::vector<Vec2> wall;
    for (float y = -6.f; y <= 6.f; y += 1.f)
        wall.push_back({distance, y});
    return wall;
}

struct SteeringCase {
    const char* what;
    std::vector<Vec2> threats;
    std::optional<Vec2> goal;
    Vec2 wander;
    Vec2 expected;  // the direction taken
};

constexpr float kTolerance = 0.35f;  // a little more than the gap between two headings
constexpr float kExactly = 1e-4f;    // with nothing in the way the hero goes exactly where it wants

TEST(AutopilotSteeringTest, KeepsClearOfTheCrowdAndGoesForWhatItWants) {
    const std::vector<SteeringCase> cases{
        {"roams the wander direction when nothing is near", {}, std::nullopt, {0.f, 1.f}, {0.f, 1.f}},
        {"walks to a gem", {}, Vec2{-6.f, 8.f}, {1.f, 0.f}, Vec2{-6.f, 8.f}.normalized()},
        {"ignores a crowd far away", wallEastAt(30.f), Vec2{10.f, 0.f}, {0.f, 1.f}, {1.f, 0.f}},
    };
    for (const SteeringCase& c : cases) {
        SteeringView view;
        view.threats = c.threats;
        view.goal = c.goal;
        view.wander = c.wander;
        const Vec2 d = steerDirection(view);
        EXPECT_NEAR(d.length(), 1.f, 1e-4f) << c.what;
        EXPECT_LT((d - c.expected).length(), kExactly) << c.what << ": went (" << d.x << ", " << d.y << ")";
    }
}

TEST(AutopilotSteeringTest, TurnsAwayFromAWallInItsWay) {
    const std::vector<Vec2> wall = wallEastAt(3.f);
    for (const std::optional<Vec2> gem : {std::optional<Vec2>{}, std::optional<Vec2>{Vec2{20.f, 0.f}}}) {
        SteeringView view;
        view.threats = wall;
        view.goal = gem;  // roaming east, or a gem behind the wall
        view.wander = {1.f, 0.f};
        const Vec2 d = steerDirection(view);
        EXPECT_LT(d.x, 0.f) << "went (" << d.x << ", " << d.y << ")" << (gem ? " for a gem" : "");
    }
}

TEST(AutopilotSteeringTest, BackingAwayFromAWallItStillEdgesTowardsAGemBesideIt) {
    const std::vector<Vec2> wall = wallEastAt(4.f);
    SteeringView view;
    view.threats = wall;
    view.goal = Vec2{0.f, 10.f};
    const Vec2 d = steerDirection(view);
    EXPECT_LE(d.x, 0.f) << "went (" << d.x << ", " << d.y << ")";
    EXPECT_GT(d.y, 0.f) << "went (" << d.x << ", " << d.y << ")";
}

TEST(AutopilotSteeringTest, SurroundedItLeavesByTheWidestGap) {
    // Monsters all round at 4 units, except a gap to the south-west.
    std::vector<Vec2> ring;
    for (int k = 0; k < 24; ++k) {
        if (k >= 14 && k <= 16) continue;  // 210 to 240 degrees
        const float a = 2.f * engine::kPi * static_cast<float>(k) / 24.f;
        ring.push_back({4.f * std::cos(a), 4.f * std::sin(a)});
    }
    SteeringView view;
    view.threats = ring;
    view.wander = {1.f, 0.f};
    const Vec2 d = steerDirection(view);
    const Vec2 gap{std::cos(engine::kPi * 225.f / 180.f), std::sin(engine::kPi * 225.f / 180.f)};
    EXPECT_LT((d - gap).length(), kTolerance) << "went (" << d.x << ", " << d.y << ")";
}

// The whip's band, due to lash in `dueIn` seconds.
StrikeZone lashIn(float dueIn) {
    return {1.f, 7.f, 0.8f, false, dueIn};
}

struct LashCase {
    const char* what;
    std::vector<Vec2> threats;
    StrikeZone strike;
    bool facingRight;
    bool facesEast;  // the heading taken faces the hero east
};

TEST(AutopilotSteeringTest, TurnsToTheCrowdWhenTheLashIsDue) {
    const std::vector<LashCase> cases{
        {"a monster east, the lash due, the hero facing west", {{4.f, 0.f}}, lashIn(0.f), false, true},
        {"a monster west, the lash due, the hero facing east", {{-4.f, 0.f}}, lashIn(0.f), true, false},
        {"a monster east, the lash a second away: it goes its way", {{4.f, 0.f}}, lashIn(1.f), false, false},
        {"a monster east, no whip: it goes its way", {{4.f, 0.f}}, StrikeZone{}, false, false},
    };
    for (const LashCase& c : cases) {
        SteeringView view;
        view.threats = c.threats;
        view.wander = {-0.2f, 1.f};  // north, facing west
        view.strike = c.strike;
        view.facingRight = c.facingRight;
        const Vec2 d = steerDirection(view);
        const bool east = d.x > 0.f || (d.x == 0.f && c.facingRight);
        EXPECT_EQ(east, c.facesEast) << c.what << ": went (" << d.x << ", " << d.y << ")";
    }
}

TEST(AutopilotSteeringTest, DoesNotCountOnRunningPastTheGroundsEnd) {
    // A crowd closing in from the west; the open way is east, unless the ground ends there.
    const std::vector<Vec2> crowd{{-3.f, -1.f}, {-3.f, 0.f}, {-3.f, 1.f}};
    SteeringView view;
    view.threats = crowd;
    view.wander = {1.f, 0.f};
    EXPECT_GT(steerDirection(view).x, 0.9f) << "away from the crowd";
    view.roomHigh = {0.5f, 1e9f};
    const std::vector<Vec2> edge{{0.5f, -2.f}, {0.5f, 0.f}, {0.5f, 2.f}};
    view.walls = edge;
    const Vec2 d = steerDirection(view);
    EXPECT_GT(std::fabs(d.y), 0.7f) << "along the edge: went (" << d.x << ", " << d.y << ")";
}

}  // namespace
}  // namespace game::testing
