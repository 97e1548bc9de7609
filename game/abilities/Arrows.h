#pragma once

#include "game/abilities/PooledWeapon.h"

namespace game {

// Arrows: shot along the owner's facing from a point scattered near the owner, whether or not a
// monster is near; before the hero has moved the direction may be zero and the arrow stays put.
class Arrows : public PooledWeapon {
public:
    Arrows();
    using Ability::logic;
    void logic(int curSortId) override;
    // The angle of p2 - p1 in degrees.
    static float PointToAngle(engine::Vec3 p1, engine::Vec3 p2);

protected:
    Arrows(int id, CopiedStats copied);

private:
    CopiedStats copied_;
};

}  // namespace game
