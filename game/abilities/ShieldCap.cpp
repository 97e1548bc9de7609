/*
 * Passes the level straight to the inherited refresh, without any shot sequence.
 */
#include "game/abilities/ShieldCap.h"

namespace game {

ShieldCap::ShieldCap() : ShieldCap(7) {}

ShieldCap::ShieldCap(int id) {
    abilityId = id;
}

void ShieldCap::logic(int lv) {
    refresh(lv);
}

}  // namespace game
