/*
 * Runs ShieldCap's code unchanged under weapon id 8.
 */
#include "game/abilities/ShieldCapS.h"

namespace game {

ShieldCapS::ShieldCapS() : ShieldCap(8) {}

}  // namespace game
