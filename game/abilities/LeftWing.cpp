/*
 * Fires feathers in volleys led by place 0, which draws the other places from the pool and alone
 * starts the next volley. Feathers at other places return early in logic and followUp, which keeps
 * the calls from multiplying.
 */
#include "game/abilities/LeftWing.h"

namespace game {

namespace {
constexpr float kVolleyDelay = 0.1f;
}

LeftWing::LeftWing() : LeftWing(30, 3) {}

LeftWing::LeftWing(int id, int volleySize) : volleySize_(volleySize) {
    abilityId = id;
}

void LeftWing::logic(int curSortId, int secondId) {
    pos = secondId;
    if (startAttack(curSortId) == nullptr) return;
    curRoad = featherDirection(pos);
    beginAttack();
    if (pos != 0) return;
    // A volleySize_ of 3 adds places 1 and 2 to the leader.
    for (int place = 1; place < volleySize_; ++place) {
        if (Ability* feather = nextFromPool()) feather->logic(curSortId, place);
    }
}

engine::Vec3 LeftWing::featherDirection(int place) const {
    switch (place) {
        case 1:
            return engine::Vec3(engine::Vec2(-1.f, 1.f).normalized());
        case 2:
            return engine::Vec3(engine::Vec2(-1.f, -1.f).normalized());
        default:
            return {-1.f, 0.f, 0.f};
    }
}

engine::Task<> LeftWing::Attack() {
    return followUpChain(kVolleyDelay, ending - kVolleyDelay);
}

void LeftWing::followUp() {
    // With weapons_num 3, the leaders of volleys 1 and 2 start another and the third stops.
    if (pos != 0 || curAmonut >= weapons_num) return;
    if (Ability* next = nextFromPool()) next->logic(curAmonut + 1, 0);
}

}  // namespace game
