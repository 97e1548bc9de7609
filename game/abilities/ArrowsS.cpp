/*
 * Reuses the arrows' flight under id 10, with fewer copied stats.
 */
#include "game/abilities/ArrowsS.h"

namespace game {

ArrowsS::ArrowsS() : Arrows(10, {.criticalAndKnockBack = false, .hitInterval = false}) {}

}  // namespace game
