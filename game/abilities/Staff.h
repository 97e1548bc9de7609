#pragma once

#include "game/abilities/PooledWeapon.h"

namespace game {

// The staff's bolt: aimed at the nearest monster within 40 units, it flies straight; an attack is a
// chain of bolts 0.2 s apart, each re-aimed.
class Staff : public PooledWeapon {
public:
    Staff();
    using Ability::logic;
    void logic(int curSortId) override;
};

}  // namespace game
