#pragma once

#include "game/abilities/PooledWeapon.h"

namespace game {

// The evolved staff: a beam turned towards the nearest monster within 40 units that stays on its
// owner for one second; no follow-up shots.
class StaffS : public PooledWeapon {
public:
    StaffS();
    using Ability::logic;
    void logic(int curSortId) override;

protected:
    engine::Task<> Attack() override;
    void move(float dt) override;
};

}  // namespace game
