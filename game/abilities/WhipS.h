#pragma once

#include "game/abilities/PooledWeapon.h"

namespace game {

// The evolved whip: two lashes ("whip1" and "whip2") start 5 units either side of the owner and run
// outwards at flay for the attack's whole life. It always lashes both sides and ignores weapons_num.
class WhipS : public PooledWeapon {
public:
    static constexpr float kStart = 5.f;  // each lash's local x at the start

    engine::Entity* whip1 = nullptr;
    engine::Entity* whip2 = nullptr;

    WhipS();
    using Ability::logic;
    void logic() override;

protected:
    engine::Task<> Attack() override;
    void move(float dt) override;
};

}  // namespace game
