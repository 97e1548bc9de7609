/*
 * Splits the plane round the hero into eight equal sides, adds up a weight for each from the
 * unguarded gems, and returns the nearest gem of the heaviest side.
 */
#include "game/ui/battle/GemSweep.h"

#include <array>
#include <cmath>

namespace game {
namespace {

constexpr int kSides = 8;
constexpr float kNearby = 5.f;   // a gem this far counts half as much as one at the hero's feet
constexpr float kCrowded = 3.f;  // a threat this near a gem guards it

int sideOf(engine::Vec2 at) {
    const float turn = std::atan2(at.y, at.x) / (2.f * engine::kPi) + 0.5f;  // 0 to 1
    // An angle of exactly pi makes turn 1 and the product 8, which the remainder brings back to
    // side 0.
    return static_cast<int>(turn * kSides) % kSides;
}

bool crowded(engine::Vec2 gem, std::span<const engine::Vec2> threats) {
    for (const engine::Vec2& threat : threats)
        if ((threat - gem).sqrLength() < kCrowded * kCrowded) return true;
    return false;
}

}  // namespace

std::optional<engine::Vec2> gemSweepTarget(std::span<const engine::Vec2> gems,
                                           std::span<const engine::Vec2> threats) {
    std::array<float, kSides> weight{};
    std::array<float, kSides> nearest{};
    std::array<std::optional<engine::Vec2>, kSides> target{};
    for (const engine::Vec2& gem : gems) {
        if (crowded(gem, threats)) continue;
        const int side = sideOf(gem);
        const float distance = gem.length();
        // A gem 5 away weighs 0.5, so two of them (1.0) outweigh a lone gem 1 away (about 0.83).
        weight[static_cast<size_t>(side)] += 1.f / (1.f + distance / kNearby);
        if (!target[static_cast<size_t>(side)] || distance < nearest[static_cast<size_t>(side)]) {
            nearest[static_cast<size_t>(side)] = distance;
            target[static_cast<size_t>(side)] = gem;
        }
    }
    int best = 0;
    for (int side = 1; side < kSides; ++side)
        if (weight[static_cast<size_t>(side)] > weight[static_cast<size_t>(best)]) best = side;
    // With no free gem all weights stay 0 and side 0 is picked, whose target is empty.
    return target[static_cast<size_t>(best)];
}

}  // namespace game
