// The autopilot's look for a fast pack closing in from one side.

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <vector>

#include "game/ui/battle/PackLook.h"

namespace game::testing {
namespace {

using engine::Vec2;

std::vector<Vec2> joined(std::vector<Vec2> a, const std::vector<Vec2>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// `count` monsters spread over `arc` radians round the direction `towards` (radians), `distance` out.
std::vector<Vec2> arcOf(int count, float towards, float arc, float distance) {
    std::vector<Vec2> out;
    for (int k = 0; k < count; ++k) {
        const float a = towards + arc * (count > 1 ? static_cast<float>(k) / (count - 1) - 0.5f : 0.f);
        out.push_back(Vec2{std::cos(a), std::sin(a)} * distance);
    }
    return out;
}

struct PackCase {
    const char* what;
    std::vector<Vec2> fast;
    std::optional<Vec2> side;
};

TEST(PackLookTest, FindsTheSideAPackClosesFrom) {
    const std::vector<PackCase> cases{
        {"none", {}, std::nullopt},
        {"too few to run from", arcOf(5, 0.f, 0.5f, 10.f), std::nullopt},
        {"six from the east", arcOf(6, 0.f, 0.5f, 10.f), Vec2{1.f, 0.f}},
        {"a wide pack from the north", arcOf(10, engine::kPi / 2.f, 2.f, 12.f), Vec2{0.f, 1.f}},
        {"all round: no way out", arcOf(12, 0.f, 2.f * engine::kPi * 11.f / 12.f, 10.f), std::nullopt},
        {"east and west alike", joined(arcOf(4, 0.f, 0.3f, 10.f), arcOf(4, engine::kPi, 0.3f, 10.f)),
         std::nullopt},
        // Nearness does not weigh: one close by in the west does not bar the way out of five far ones.
        {"five far in the east, one near in the west",
         joined(arcOf(5, 0.f, 0.f, 14.f), arcOf(1, engine::kPi, 0.f, 2.f)), Vec2{1.f, 0.f}},
    };
    for (const PackCase& c : cases) {
        const std::optional<Vec2> side = packSide(c.fast);
        ASSERT_EQ(side.has_value(), c.side.has_value()) << c.what;
        if (!side) continue;
        EXPECT_NEAR(side->x, c.side->x, 1e-3f) << c.what;
        EXPECT_NEAR(side->y, c.side->y, 1e-3f) << c.what;
    }
}

}  // namespace
}  // namespace game::testing
