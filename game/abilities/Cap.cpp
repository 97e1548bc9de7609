/*
 * Throws a cap at a random monster near it and keeps it flying around the owner. logic aims and
 * launches; move then flips the cap to the opposite side whenever it leaves a box centred on the
 * owner.
 */
#include "game/abilities/Cap.h"

#include <cmath>
#include <optional>

#include "engine/core/Entity.h"
#include "game/abilities/WeaponAim.h"

namespace game {

namespace {
constexpr float kSearchRadius = 40.f;
constexpr float kReachX = 45.f;
constexpr float kReachY = 20.f;
}  // namespace

Cap::Cap() : Cap(21) {}

Cap::Cap(int id) {
    abilityId = id;
    spriteRenderer = "cap";
}

void Cap::logic(int curSortId) {
    if (startAttack(curSortId) == nullptr) return;
    engine::Vec3 here = entity().position();
    std::optional<engine::Vec3> target = randomMonster(here.xy(), kSearchRadius);
    if (target) curEnemyVec3 = *target;
    // With no monster found, a zero direction is passed; if aimAlong refuses, the attack never
    // begins.
    if (!aimAlong(target ? engine::directionTo(here, *target) : engine::Vec3())) return;
    beginAttack();
}

void Cap::move(float dt) {
    PooledWeapon::move(dt);
    engine::Vec3 at = entity().position();
    engine::Vec3 centre = ownerPosition();
    if (std::abs(at.x - centre.x) <= kReachX && std::abs(at.y - centre.y) <= kReachY) return;
    // Reflected through the owner along the axes it travels on.
    if (curRoad.x != 0.f) at.x = 2.f * centre.x - at.x;
    // With the owner at y 10, a cap at y 31 is past the reach of 20 and lands at 2 * 10 - 31 =
    // -11. An axis with no travel keeps its coordinate.
    if (curRoad.y != 0.f) at.y = 2.f * centre.y - at.y;
    at.z = 0.f;
    entity().setPosition(at);
}

}  // namespace game
