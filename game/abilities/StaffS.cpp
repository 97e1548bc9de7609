/*
 * Holds a beam on its owner: logic fixes the angle once, move puts the entity back on the owner
 * each frame, and Attack ends it without calling followUp.
 */
#include "game/abilities/StaffS.h"

#include <cmath>

#include "engine/core/Entity.h"

namespace game {

namespace {
constexpr float kSearchRadius = 40.f;
constexpr float kBeamSeconds = 1.f;
}  // namespace

StaffS::StaffS() {
    abilityId = 4;
    spriteRenderer = "sprite";
}

void StaffS::logic(int curSortId) {
    if (startAttack(curSortId) == nullptr) return;
    engine::Vec3 direction = getNear(kSearchRadius);
    if (!aimAlong(direction)) return;
    beginAttack();
    // Turns the whole entity, where Staff turns only its sprite child.
    entity().setLocalRotation(std::atan2(direction.y, direction.x) * engine::kRadToDeg);
}

engine::Task<> StaffS::Attack() {
    return endAfter(kBeamSeconds);
}

void StaffS::move(float /*dt*/) {
    entity().setPosition(ownerPosition());
}

}  // namespace game
