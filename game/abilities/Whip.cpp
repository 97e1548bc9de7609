/*
 * Runs one whip attack on a pooled entity. logic does the setup and stores the facing, the second
 * lash and the copied stats; Attack, started last, reads them to place the lash and time its end.
 */
#include "game/abilities/Whip.h"

#include "engine/core/Entity.h"
#include "game/abilities/WeaponOwner.h"

namespace game {

Whip::Whip() {
    abilityId = 1;
}

void Whip::logic() {
    const AbilityDetailData* stats = statsOrReturn();
    if (stats == nullptr) return;
    second_ = requiredChild("Whip2");
    if (second_ == nullptr) {
        returnToPool();
        return;
    }
    const WeaponOwner* holder = owner();
    isFilp = holder == nullptr || holder->facesRight();
    curHitNum = 0;
    float r = rangeOf(*stats);
    // A negative x scale mirrors the lash for an owner facing left: range 1.5 gives (-1.5, 1.5).
    entity().setLocalScale({isFilp ? r : -r, r});
    copyStats(*stats);
    // Hidden on each start, since an earlier attack of this entity may have left it on.
    second_->setActive(false);
    startSequence(Attack());
}

engine::Task<> Whip::Attack() {
    entity().setPosition(ownerPosition() + engine::Vec3(isFilp ? kReach : -kReach, 0.f, 0.f));
    if (weapons_num <= 1) {
        co_await endAfter(kLash);
        co_return;
    }
    co_await engine::wait(kSecondLash);
    second_->setActive(true);
    co_await endAfter(kLash);
}

}  // namespace game
