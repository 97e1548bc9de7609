/*
 * Chains needles by hits instead of by a timer: setNewNeedle starts the next one and hands it
 * hasTime, so its Attack waits only for the rest of the shared life.
 */
#include "game/abilities/Needle.h"

#include "engine/core/Entity.h"

namespace game {

namespace {
constexpr float kSearchRadius = 30.f;
}

Needle::Needle() : Needle(17, "needle") {}

Needle::Needle(int id, const char* spriteChild) {
    abilityId = id;
    spriteRenderer = spriteChild;
}

void Needle::logic(int curSortId, float time, engine::Vec3 position) {
    hasTime = time;
    isCreateNew = false;
    if (startAttack(curSortId) == nullptr) return;
    entity().setPosition(position);
    // getNear searches from the entity's position, so the hit point must replace the owner's
    // position first.
    engine::Vec3 direction = getNear(kSearchRadius);
    if (!aimAlong(direction)) return;
    beginAttack();
    turnSprite(direction);
}

engine::Task<> Needle::Attack() {
    return endAfter(ending - hasTime);
}

void Needle::move(float dt) {
    PooledWeapon::move(dt);
    hasTime += dt;
}

bool Needle::lifeAllowsNext() {
    if (hasTime < ending) return true;
    hasTime = 0.f;
    return false;
}

void Needle::setNewNeedle() {
    if (isCreateNew) return;
    isCreateNew = true;
    if (!lifeAllowsNext() || curAmonut >= weapons_num) return;
    // With ending 3 and a hit at 1.2 s, the next needle starts at 1.2 and lasts 1.8 s.
    if (Ability* next = nextFromPool()) next->logic(curAmonut + 1, hasTime, entity().position());
}

}  // namespace game
