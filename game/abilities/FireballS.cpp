/*
 * Halves Fireball's growth, so the 1.2 cap takes 6000 kills.
 */
#include "game/abilities/FireballS.h"

namespace game {

FireballS::FireballS() : Fireball(29, "fireballS", 0.0002f) {}

}  // namespace game
