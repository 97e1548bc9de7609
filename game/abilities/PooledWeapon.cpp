/*
 * Runs a shot from its start to its return: startAttack resets a reused entity, aimAlong accepts a
 * direction or gives the shot up, and beginAttack starts the Attack sequence and lets update call
 * move. The sequence calls followUp, which takes another entity from the pool and passes it the
 * next number, so a chain runs from entity to entity. A logic method must stop when startAttack or
 * aimAlong fails, because the entity is already back in its pool.
 */
#include "game/abilities/PooledWeapon.h"

#include <cmath>

#include "engine/core/Entity.h"
#include "engine/core/World.h"
#include "game/abilities/WeaponAim.h"

namespace game {

const AbilityDetailData* PooledWeapon::startAttack(int curSortId, AttackStart how) {
    const AbilityDetailData* stats = statsOrReturn();
    if (stats == nullptr) return nullptr;
    engine::Entity* spriteChild = nullptr;
    if (!spriteRenderer.empty() && (spriteChild = requiredChild(spriteRenderer)) == nullptr) {
        returnToPool();
        return nullptr;
    }
    curAmonut = curSortId;
    curHitNum = 0;
    entity().setPosition(ownerPosition());
    if (spriteChild != nullptr) spriteChild->setLocalRotation(0.f);
    setUniformScale(how.scaleBonus + rangeOf(*stats));
    copyStats(*stats, how.copied);
    return stats;
}

bool PooledWeapon::aimAlong(engine::Vec3 direction) {
    if (direction == engine::Vec3()) {
        returnToPool();
        return false;
    }
    curRoad = direction;
    return true;
}

engine::Vec3 PooledWeapon::getNear(float radius) {
    engine::Vec3 here = entity().position();
    std::optional<engine::Vec3> target = nearestMonster(here.xy(), radius);
    if (!target) return {};
    curEnemyVec3 = *target;
    return engine::directionTo(here, *target);
}

void PooledWeapon::turnSprite(engine::Vec3 direction) {
    if (engine::Entity* child = sprite())
        child->setLocalRotation(std::atan2(direction.y, direction.x) * engine::kRadToDeg);
}

engine::Entity* PooledWeapon::sprite() const {
    return spriteRenderer.empty() ? nullptr : entity().find(spriteRenderer);
}

void PooledWeapon::beginAttack() {
    startSequence(Attack());
    isMove = true;
}

engine::Task<> PooledWeapon::Attack() {
    // With ending 2, the follow-up comes at 0.2 s and the shot ends 1.8 s later, so it lives
    // ending seconds in total.
    return followUpChain(kFollowUpDelay, ending - kFollowUpDelay);
}

engine::Task<> PooledWeapon::followUpChain(float lead, float rest) {
    // A lead of 0 still waits, as MBook needs; only kNoWait skips the wait.
    if (lead != kNoWait) co_await engine::wait(lead);
    followUp();
    co_await endAfter(rest);
}

engine::Task<> PooledWeapon::endAfter(float seconds) {
    co_await engine::wait(seconds);
    isMove = false;
    returnToPool();
}

void PooledWeapon::followUp() {
    if (curAmonut >= weapons_num) return;
    if (Ability* next = nextFromPool()) next->logic(curAmonut + 1);
}

void PooledWeapon::move(float dt) {
    entity().setPosition(entity().position() + curRoad * (flay * dt));
}

void PooledWeapon::update() {
    if (isMove) move(engine::World::current().time.deltaTime);
}

void PooledWeapon::onDisable() {
    Ability::onDisable();
    // A shot may be disabled before endAfter finishes; a reused entity must not travel until
    // beginAttack sets this again.
    isMove = false;
}

}  // namespace game
