/*
 * Sends Hatchet's throws out in a ring, with no wait between them.
 */
#include "game/abilities/HatchetS.h"

#include <algorithm>
#include <cmath>

namespace game {

HatchetS::HatchetS() : Hatchet(16) {}

engine::Task<> HatchetS::Attack() {
    return followUpChain(kNoWait, ending);
}

engine::Vec2 HatchetS::throwVelocity() {
    // With weapons_num 4, number 1 leaves at 90 degrees and number 4 at 360; the max prevents a
    // division by zero.
    float a =
        2.f * engine::kPi / static_cast<float>(std::max(weapons_num, 1)) * static_cast<float>(curAmonut);
    return engine::Vec2(std::cos(a), std::sin(a)) * flay;
}

}  // namespace game
