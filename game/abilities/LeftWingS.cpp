/*
 * Spreads LeftWing's volley over a full circle: place 5 points to 90 degrees, and 20 steps of 18
 * make 360.
 */
#include "game/abilities/LeftWingS.h"

#include <cmath>

namespace game {

namespace {
constexpr int kRing = 20;
constexpr float kStepDegrees = 18.f;
}  // namespace

LeftWingS::LeftWingS() : LeftWing(32, kRing) {}

engine::Vec3 LeftWingS::featherDirection(int place) const {
    float a = static_cast<float>(place) * kStepDegrees * engine::kDegToRad;
    return {std::cos(a), std::sin(a), 0.f};
}

}  // namespace game
