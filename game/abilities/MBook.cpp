/*
 * Steers each book by its angle alone: logic sets curRadius and the starting progress, and move
 * turns progress into a point around the owner's position of that frame, so the ring follows its
 * owner.
 */
#include "game/abilities/MBook.h"

#include <cmath>

#include "engine/core/Entity.h"

namespace game {

MBook::MBook() : MBook(13, 8.f) {}

MBook::MBook(int id, float radius) : baseRadius(radius) {
    abilityId = id;
}

void MBook::logic(int curSortId) {
    const AbilityDetailData* stats = startAttack(curSortId);
    if (stats == nullptr) return;
    // Undoes the scale startAttack has just set from the weapon's size.
    setUniformScale(1.f);
    entity().setPosition(ownerPosition() + engine::Vec3(0.f, kAboveOwner, 0.f));
    curRadius = baseRadius * rangeOf(*stats);
    // Three books start at 0, 120 and 240 degrees; seven get 51 degrees each, leaving a last gap
    // of 54.
    int spacing = weapons_num == 0 ? 0 : 360 / weapons_num;
    progress = static_cast<float>(spacing * (curSortId - 1));
    beginAttack();
}

engine::Task<> MBook::Attack() {
    return followUpChain(0.f, ending);  // a wait of 0 s: the next book comes in the next frame
}

void MBook::move(float dt) {
    progress += dt * flay * engine::kRadToDeg;
    if (progress >= 360.f) progress -= 360.f;
    float radians = progress * engine::kDegToRad;
    entity().setPosition(ownerPosition() +
                         engine::Vec3(curRadius * std::cos(radians), curRadius * std::sin(radians), 0.f));
}

}  // namespace game
