/*
 * Picks a spawn point around the hero from the ground shape, drawing its randomness from the
 * generator passed in.
 */
#include "game/battle/SpawnPosition.h"

#include <cmath>

namespace game {
namespace {

float eitherSign(engine::Random& random, float magnitude) {
    return random.range(0, 2) == 0 ? magnitude : -magnitude;
}

}  // namespace

engine::Vec3 spawnPosition(int newg, engine::Vec3 hero, float dis, engine::Random& random) {
    if (newg == 3) {
        const float x = eitherSign(random, 5.f);
        return {x, hero.y + eitherSign(random, 50.f), 0.f};
    }
    if (newg == 2) {
        // The integer range excludes its upper bound, hence 60 to 69.
        const float c = static_cast<float>(random.range(60, 70));
        const float x = hero.x + eitherSign(random, c);
        // On this strip y is a map coordinate and does not follow the hero.
        return {x, static_cast<float>(random.range(-25, 25)), 0.f};
    }
    const float a = static_cast<float>(random.range(0, 360)) * engine::kDegToRad;
    return {hero.x + dis * std::cos(a), hero.y + dis * std::sin(a), hero.z};
}

}  // namespace game
