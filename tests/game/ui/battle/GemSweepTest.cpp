// The autopilot's choice of the next gem: through the thickest cluster, not into the crowd.

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "game/ui/battle/GemSweep.h"

namespace game::testing {
namespace {

using engine::Vec2;

// Five gems in a row eastwards, the nearest `from` units from the hero.
std::vector<Vec2> clusterEast(float from) {
    std::vector<Vec2> gems;
    for (int k = 0; k < 5; ++k)
        gems.push_back({from + static_cast<float>(k), 0.5f * static_cast<float>(k % 2)});
    return gems;
}

std::vector<Vec2> with(std::vector<Vec2> gems, Vec2 more) {
    gems.push_back(more);
    return gems;
}

struct SweepCase {
    const char* what;
    std::vector<Vec2> gems;
    std::vector<Vec2> threats;
    std::optional<Vec2> target;
};

TEST(GemSweepTest, SweepsThroughTheThickestClusterThatNoMonsterGuards) {
    const std::vector<SweepCase> cases{
        {"no gems, no target", {}, {}, std::nullopt},
        {"a lone gem", {{0.f, -6.f}}, {}, Vec2{0.f, -6.f}},
        {"the near end of a cluster over a nearer lone gem",
         with(clusterEast(8.f), {0.f, 5.f}),
         {},
         Vec2{8.f, 0.f}},
        {"the lone gem when a monster stands in the cluster",
         with(clusterEast(8.f), {0.f, 5.f}),
         {{10.f, 0.f}},
         Vec2{0.f, 5.f}},
        {"none when every gem is guarded", {{3.f, 0.f}}, {{3.5f, 0.5f}}, std::nullopt},
    };
    for (const SweepCase& c : cases) {
        const std::optional<Vec2> target = gemSweepTarget(c.gems, c.threats);
        ASSERT_EQ(target.has_value(), c.target.has_value()) << c.what;
        if (target) {
            EXPECT_LT((*target - *c.target).length(), 1e-4f) << c.what;
        }
    }
}

}  // namespace
}  // namespace game::testing
