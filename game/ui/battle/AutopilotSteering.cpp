#include "game/ui/battle/AutopilotSteering.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace game {
namespace {

using engine::Vec2;

constexpr float kGoalWeight = 1.f;
constexpr float kDangerWeight = 3.f;
constexpr float kWallWeight = 2.5f;
constexpr float kCornerWeight = 0.7f;
constexpr float kRoomMargin = 10.f;   // nearer the ground's end than this the hero feels hemmed in
constexpr float kStrikeWeight = 1.f;  // per monster the lash strikes, up to kStrikeCap of them
constexpr float kStrikeSoon = 0.25f;  // seconds before the lash when the hero turns to the crowd
constexpr int kStrikeCap = 4;
constexpr float kTooNear = 0.5f;  // a wall this near counts as this near, not nearer
constexpr float kSafe = 3.f;      // a threat nearer than this to the hero is about to hit it
// The hero's body is taller than wide: a threat above or below touches it from farther away.
constexpr float kUpright = 0.65f;
constexpr float kFrame = 1.f / 60.f;
constexpr float kTurn = 0.2f;  // the sideways part of a heading that only turns the hero

// Moments ahead at which the heading is judged, and how much each counts: the nearest most.
struct Moment {
    float seconds;
    float weight;
};
constexpr std::array<Moment, 3> kMoments{{{0.2f, 1.f}, {0.6f, 0.6f}, {1.2f, 0.3f}}};

float dot(Vec2 a, Vec2 b) {
    return a.x * b.x + a.y * b.y;
}

const std::array<Vec2, steering::kDirections>& headings() {
    static const std::array<Vec2, steering::kDirections> all = [] {
        std::array<Vec2, steering::kDirections> out{};
        for (int k = 0; k < steering::kDirections; ++k) {
            const float a = 2.f * engine::kPi * static_cast<float>(k) / steering::kDirections;
            // Straight up and down exactly, so that they keep the hero's facing.
            const float x = std::fabs(std::cos(a)) < 1e-4f ? 0.f : std::cos(a);
            const float y = std::fabs(std::sin(a)) < 1e-4f ? 0.f : std::sin(a);
            out[static_cast<size_t>(k)] = {x, y};
        }
        return out;
    }();
    return all;
}

// Where the hero will be after `seconds` along `heading`, stopped by the ground's end.
Vec2 ahead(const SteeringView& view, Vec2 heading, float seconds) {
    const Vec2 to = heading * (view.heroSpeed * seconds);
    return {std::clamp(to.x, view.roomLow.x, view.roomHigh.x),
            std::clamp(to.y, view.roomLow.y, view.roomHigh.y)};
}

// Where `threat` will be after closing in on `hero` for `reach` units.
Vec2 closedIn(Vec2 threat, Vec2 hero, float reach) {
    const Vec2 to = hero - threat;
    const float distance = to.length();
    if (distance <= 0.f) return threat;
    return threat + to * (std::min(reach, distance) / distance);
}

float dangerCost(const SteeringView& view, Vec2 heading) {
    float cost = 0.f;
    for (const Moment& m : kMoments) {
        const Vec2 hero = ahead(view, heading, m.seconds);
        const float reach = view.crowdSpeed * m.seconds;
        for (const Vec2& threat : view.threats) {
            const Vec2 to = hero - threat;
            const float distance = Vec2{to.x, to.y * kUpright}.length() - reach;
            if (distance >= kSafe) continue;
            const float nearness = (kSafe - std::max(0.f, distance)) / kSafe;
            cost += m.weight * nearness * nearness;
        }
    }
    return view.caution * kDangerWeight * cost;
}

// Standing near the ground's end, the hero has less room to get away: the nearer, the costlier.
float cornerCost(const SteeringView& view, Vec2 heading) {
    float cost = 0.f;
    for (const Moment& m : kMoments) {
        const Vec2 hero = ahead(view, heading, m.seconds);
        const float room = std::min(std::min(hero.x - view.roomLow.x, view.roomHigh.x - hero.x),
                                    std::min(hero.y - view.roomLow.y, view.roomHigh.y - hero.y));
        if (room >= kRoomMargin) continue;
        const float nearness = (kRoomMargin - std::max(0.f, room)) / kRoomMargin;
        cost += m.weight * nearness * nearness;
    }
    return kCornerWeight * cost;
}

float wallCost(const SteeringView& view, Vec2 heading) {
    float cost = 0.f;
    for (const Vec2& wall : view.walls) {
        const float distance = std::max(kTooNear, wall.length());
        if (distance > steering::kWallReach) continue;
        // Heading straight at the wall costs most, along it or away nothing.
        const float facing = std::max(0.f, dot(heading, wall / distance));
        const float nearness = (steering::kWallReach - distance) / steering::kWallReach;
        cost += facing * facing * nearness * nearness;
    }
    return kWallWeight * cost;
}

float strikeGain(const SteeringView& view, Vec2 heading) {
    // Between lashes the hero backs off as it likes; the lash lands where the hero faces when it comes.
    if (!view.strike.any() || view.threats.empty() || view.strike.dueIn > kStrikeSoon) return 0.f;
    const bool right = heading.x > 0.f || (heading.x == 0.f && view.facingRight);
    // Judged where the hero and the crowd will be when the lash comes.
    const float look = std::max(kFrame, view.strike.dueIn);
    const Vec2 hero = ahead(view, heading, look);
    int struck = 0;
    const float reach = view.crowdSpeed * look;
    for (const Vec2& threat : view.threats) {
        const Vec2 at = closedIn(threat, hero, reach);
        struck += view.strike.struck(hero, right, std::span(&at, 1));
        if (struck >= kStrikeCap) break;
    }
    return kStrikeWeight * static_cast<float>(struck);
}

// The lash comes this very frame: `best`, turned for the frame towards the side where it strikes more.
// One frame's step the other way costs nothing; the next frame the hero goes on its way.
Vec2 facingTheLash(const SteeringView& view, Vec2 best) {
    if (!view.strike.any() || view.strike.dueIn > kFrame) return best;
    const bool right = best.x > 0.f || (best.x == 0.f && view.facingRight);
    const int ahead = view.strike.struck({}, right, view.threats);
    const int behind = view.strike.struck({}, !right, view.threats);
    if (behind <= ahead) return best;
    if (best.x != 0.f) return {-best.x, best.y};
    return Vec2{right ? -kTurn : kTurn, best.y}.normalized();
}

float score(const SteeringView& view, Vec2 want, Vec2 heading) {
    return kGoalWeight * dot(heading, want) - dangerCost(view, heading) - wallCost(view, heading) -
           cornerCost(view, heading) + strikeGain(view, heading);
}

}  // namespace

Vec2 steerDirection(const SteeringView& view) {
    const Vec2 want = (view.goal ? *view.goal : view.wander).normalized();
    // The wanted direction itself first: with nothing in the way the hero goes exactly there.
    Vec2 best = want;
    float bestScore = want == Vec2{} ? -1e30f : score(view, want, want);
    for (const Vec2& heading : headings()) {
        const float s = score(view, want, heading);
        if (s > bestScore) {
            bestScore = s;
            best = heading;
        }
    }
    return facingTheLash(view, best);
}

}  // namespace game
