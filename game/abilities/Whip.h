#pragma once

#include "game/abilities/PooledWeapon.h"

namespace game {

// The whip: one lash on the side the owner faces, where it stays for 0.3 s; with two or more shots a
// second lash (the child "Whip2") joins 0.1 s in. isFilp holds whether the owner faced right.
class Whip : public PooledWeapon {
public:
    static constexpr float kReach = 1.f;        // the lash starts this far to the owner's side
    static constexpr float kLash = 0.3f;        // seconds a lash stays
    static constexpr float kSecondLash = 0.1f;  // the second lash joins after this

    Whip();
    using Ability::logic;
    void logic() override;

protected:
    engine::Task<> Attack() override;

private:
    engine::Entity* second_ = nullptr;  // "Whip2" of this attack
};

}  // namespace game
