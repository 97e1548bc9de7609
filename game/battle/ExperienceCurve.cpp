/*
 * Integer divisions add jumps at multiples of 7 and 15.
 */
#include "game/battle/ExperienceCurve.h"

namespace game {

float maxExperienceFor(int level) {
    if (level > 30) return 2000.f;
    return static_cast<float>(80 * level + 40 * (level / 7) + 500 * (level / 15) - 40);
}

}  // namespace game
