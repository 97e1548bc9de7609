/*
 * Cycles a guard through ready, guarding and cooling down, with isStart and isCD as its state and
 * curTime as the clock of both timed phases. setStart begins the guard and may burst through
 * attackCir, update ends the timed phases, and ready cuts the cycle short. Until logic has set a
 * level, setStart and update do nothing.
 */
#include "game/abilities/Laurel.h"

#include "engine/core/Entity.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/render/Sprite.h"
#include "game/abilities/AbilityManager.h"
#include "game/abilities/WeaponAim.h"
#include "game/abilities/WeaponOwner.h"
#include "game/abilities/WeaponTarget.h"

namespace game {

Laurel::Laurel() {
    abilityId = 23;
}

void Laurel::awake() {
    laurel = entity().find("laurel");
    spriteRenderer = laurel != nullptr ? laurel->getComponent<engine::Sprite>() : nullptr;
    cir2D = laurel != nullptr ? laurel->getComponent<engine::CircleCollider>() : nullptr;
}

void Laurel::logic(int lv) {
    engine::Log::info("logic == {}", lv);
    if (abilityLV >= lv) return;
    // Leaving before refresh keeps the level from rising; the level test in setStart and update is
    // what keeps them away from null parts.
    if (spriteRenderer == nullptr || cir2D == nullptr) {
        WeaponServices::Instance().report(abilityId, WeaponFault::MissingChild, "laurel");
        return;
    }
    const AbilityDetailData* stats = refresh(lv);
    if (stats == nullptr) return;
    curData = *stats;
    spriteRenderer->color = {1.f, 1.f, 1.f};
    setAlpha(1.f);
}

void Laurel::setStart() {
    // Only a ready laurel answers: several monsters may touch it in the step that starts the guard.
    if (isStart || isCD || abilityLV == 0) return;
    isStart = true;
    setAlpha(0.5f);
    cir2D->setEnabled(false);
    // When the owner has no stats now, the copy from the last read stays in use.
    if (const AbilityDetailData* stats = ownerStats()) curData = *stats;
    setImmune(true);
    // The burst comes last because it may call ready, which takes back the immunity, transparency
    // and disabled collider set above.
    if (curData.exAtk != 0.f) attackCir();
}

void Laurel::update() {
    if (abilityLV == 0) return;
    float dt = engine::World::current().time.deltaTime;
    if (isStart) {
        curTime += dt;
        if (curTime >= curData.ending) {
            curTime = 0.f;
            isStart = false;
            setImmune(false);
            setAlpha(1.f);
            // Enabled before the child is hidden, since the end of the cool-down only activates
            // the child again.
            cir2D->setEnabled(true);
            laurel->setActive(false);
            // The next block sees this in the same call, so the cool-down counts its first dt at
            // once.
            isCD = true;
        }
    }
    if (isCD) {
        curTime += dt;
        // A coolTime of 10 with CD 0.2 gives 8 seconds.
        float coolDown =
            curData.coolTime * (1.f - static_cast<float>(AbilityManager::Instance().abilitySysData.CD));
        if (curTime >= coolDown) {
            isCD = false;
            curTime = 0.f;
            laurel->setActive(true);
        }
    }
}

void Laurel::attackCir() {
    engine::Random& random = engine::World::current().random;
    engine::Vec3 from = ownerPosition();
    const std::vector<engine::Collider*>& found = monstersIn(entity().position().xy(), kBurstRadius);
    burstTargets_.assign(found.begin(), found.end());
    bool finished = false;
    for (engine::Collider* collider : burstTargets_) {
        auto* monster = collider->entity().getComponent<WeaponTarget>();
        if (monster == nullptr) continue;
        curHitNum += 1;
        float hurt =
            curData.twohurt * 100.f >= static_cast<float>(random.range(0, 101)) ? kCriticalBurst : kBurst;
        monster->takeWeaponHit(*this, hurt, kBurstHitType);
        monster->pushAwayFrom(from, curData.hou);
        if (monster->health() <= hurt) finished = true;
        // Counted before this test, so hitNum 3 stops after the third monster; colliders without a
        // WeaponTarget are not counted.
        if (curHitNum >= curData.hitNum) break;
    }
    if ((burstTargets_.empty() || finished) && abilityLV >= kQuickReadyLevel) ready();
    curHitNum = 0;
}

void Laurel::ready() {
    curTime = 0.f;
    isStart = false;
    isCD = false;
    setImmune(false);
    setAlpha(1.f);
    cir2D->setEnabled(true);
    laurel->setActive(true);
}

void Laurel::setImmune(bool immune) {
    if (onwerId != 0) return;  // only the hero is made immune
    if (WeaponOwner* holder = owner()) holder->setImmunity(immune);
}

void Laurel::setAlpha(float alpha) {
    spriteRenderer->alpha = alpha;
}

}  // namespace game
