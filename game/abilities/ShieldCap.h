#pragma once

#include "game/abilities/GuardingWeapon.h"

namespace game {

// The shield aura above its owner. It hurts by contact only: the monster takes its damage on entering
// and again every hurtand seconds while it stays, and the shield never wears out. Its damage is rolled
// once per level.
class ShieldCap : public GuardingWeapon {
public:
    float curTime = 0.f;  // not read

    ShieldCap();
    using Ability::logic;
    void logic(int lv) override;

protected:
    explicit ShieldCap(int id);
};

}  // namespace game
