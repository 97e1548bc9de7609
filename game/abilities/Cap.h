#pragma once

#include "game/abilities/PooledWeapon.h"

namespace game {

// The cap: thrown at a random monster within 40 units, it keeps its direction and is reflected
// through its owner whenever it strays more than 45 units in x or 20 in y, so it crosses the area
// around the owner until its life ends.
class Cap : public PooledWeapon {
public:
    Cap();
    using Ability::logic;
    void logic(int curSortId) override;

protected:
    explicit Cap(int id);
    void move(float dt) override;
};

}  // namespace game
