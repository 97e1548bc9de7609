#include "game/ui/battle/AutopilotSteering.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace game {
namespace {

using engine::Vec2;

constexpr float kGoalWeight = 1.f;
constexpr float kThreatWeight = 2.5f;
constexpr float kTooNear = 0.5f;  // a threat this near counts as this near, not nearer

float dot(Vec2 a, Vec2 b) {
    return a.x * b.x + a.y * b.y;
}

const std::array<Vec2, steering::kDirections>& headings() {
    static const std::array<Vec2, steering::kDirections> all = [] {
        std::array<Vec2, steering::kDirections> out{};
        for (int k = 0; k < steering::kDirections; ++k) {
            const float a = 2.f * engine::kPi * static_cast<float>(k) / steering::kDirections;
            out[static_cast<size_t>(k)] = {std::cos(a), std::sin(a)};
        }
        return out;
    }();
    return all;
}

float threatCost(const SteeringView& view, Vec2 heading) {
    float cost = 0.f;
    for (const Vec2& threat : view.threats) {
        const float distance = std::max(kTooNear, threat.length());
        if (distance > steering::kThreatReach) continue;
        // Heading straight at a threat costs most, sideways or away nothing: the hero skirts a crowd.
        const float facing = std::max(0.f, dot(heading, threat / distance));
        const float nearness = (steering::kThreatReach - distance) / steering::kThreatReach;
        cost += facing * facing * nearness * nearness;
    }
    return view.caution * kThreatWeight * cost;
}

}  // namespace

Vec2 steerDirection(const SteeringView& view) {
    const Vec2 want = (view.goal ? *view.goal : view.wander).normalized();
    // The wanted direction itself first: with nothing in the way the hero goes exactly there.
    Vec2 best = want;
    float bestScore = want == Vec2{} ? -1e30f : kGoalWeight - threatCost(view, want);
    for (const Vec2& heading : headings()) {
        const float score = kGoalWeight * dot(heading, want) - threatCost(view, heading);
        if (score > bestScore) {
            bestScore = score;
            best = heading;
        }
    }
    return best;
}

}  // namespace game
