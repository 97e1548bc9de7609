/*
 * Fires an arrow along the owner's facing: logic reads the direction, starts the attack, places
 * the arrow near the owner and sets it flying.
 */
#include "game/abilities/Arrows.h"

#include <cmath>

#include "engine/core/Entity.h"
#include "engine/core/World.h"
#include "game/abilities/WeaponOwner.h"

namespace game {

namespace {
constexpr float kScatter = 2.f;  // of the start point around (1, 1) from the owner
}

Arrows::Arrows() : Arrows(9, {}) {}

// Lets a derived weapon reuse this flight with its own id and choice of copied stats.
Arrows::Arrows(int id, CopiedStats copied) : copied_(copied) {
    abilityId = id;
    spriteRenderer = "sprite";
}

float Arrows::PointToAngle(engine::Vec3 p1, engine::Vec3 p2) {
    return std::atan2(p2.y - p1.y, p2.x - p1.x) * engine::kRadToDeg;
}

void Arrows::logic(int curSortId) {
    const WeaponOwner* facing = owner();
    // Without an owner the direction is zero.
    engine::Vec3 direction = facing ? engine::Vec3(facing->getDirVec()) : engine::Vec3();
    if (startAttack(curSortId, {.scaleBonus = 0.f, .copied = copied_}) == nullptr) return;
    engine::Random& random = engine::World::current().random;
    float a = random.range(-kScatter, kScatter);
    float b = random.range(-kScatter, kScatter);
    // Each axis is offset by 1 plus a value from -2 to 2, so the start lies between -1 and 3 from
    // the owner.
    entity().setPosition(ownerPosition() + engine::Vec3(1.f + a, 1.f + b, 0.f));
    curRoad = direction;
    beginAttack();
    turnSprite(direction);
}

}  // namespace game
