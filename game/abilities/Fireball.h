#pragma once

#include "game/abilities/PooledWeapon.h"

namespace game {

// The fireball: aimed at the nearest monster within 30 units like the staff's bolt, and bigger the
// more monsters the battle has slain (up to 1.2 more).
class Fireball : public PooledWeapon {
public:
    Fireball();
    using Ability::logic;
    void logic(int curSortId) override;

    float hasTime = 0.f;       // not read
    bool isCreateNew = false;  // not read

protected:
    Fireball(int id, const char* spriteChild, float growthPerKill);

private:
    float growthPerKill_;
};

}  // namespace game
