/*
 * Aims each bolt once, at launch, and leaves its flight, follow-up and end to PooledWeapon's
 * defaults.
 */
#include "game/abilities/Staff.h"

namespace game {

namespace {
constexpr float kSearchRadius = 40.f;
}

Staff::Staff() {
    abilityId = 3;
    spriteRenderer = "sprite";
}

void Staff::logic(int curSortId) {
    if (startAttack(curSortId) == nullptr) return;
    engine::Vec3 direction = getNear(kSearchRadius);
    if (!aimAlong(direction)) return;
    beginAttack();
    turnSprite(direction);
}

}  // namespace game
