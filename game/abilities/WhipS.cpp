/*
 * Runs the two-sided whip: logic resets both lashes and starts the attack, Attack ends it after
 * its set time, and move slides the lashes apart by the step's share of flay.
 */
#include "game/abilities/WhipS.h"

#include <cmath>

#include "engine/core/Entity.h"

namespace game {

namespace {

// Moves `lash` by `distance` along its own +x axis (negative: its -x axis), in world units.
void slide(engine::Entity& lash, float distance) {
    // Rotation is in degrees while cos and sin take radians. A lash turned 90 degrees with
    // distance 2 moves 2 up in y.
    float radians = lash.rotation() * engine::kDegToRad;
    lash.setPosition(lash.position() +
                     engine::Vec3(std::cos(radians) * distance, std::sin(radians) * distance, 0.f));
}

}  // namespace

WhipS::WhipS() {
    abilityId = 2;
}

void WhipS::logic() {
    const AbilityDetailData* stats = statsOrReturn();
    if (stats == nullptr) return;
    whip1 = requiredChild("whip1");
    whip2 = requiredChild("whip2");
    if (whip1 == nullptr || whip2 == nullptr) {
        returnToPool();
        return;
    }
    curHitNum = 0;
    setUniformScale(rangeOf(*stats));
    copyStats(*stats);
    whip1->setActive(true);
    whip2->setActive(true);
    // An earlier attack moved both lashes away, so their start offsets are set again here.
    whip1->setLocalPosition({kStart, 0.f, 0.f});
    whip2->setLocalPosition({-kStart, 0.f, 0.f});
    entity().setPosition(ownerPosition());
    beginAttack();
}

engine::Task<> WhipS::Attack() {
    return endAfter(ending);
}

void WhipS::move(float dt) {
    slide(*whip1, flay * dt);
    slide(*whip2, -flay * dt);
}

}  // namespace game
