#pragma once

#include "game/abilities/PooledWeapon.h"

namespace game {

// The lightning strike: it falls on a random monster within 30 units of the owner, or on a random
// spot near the owner when there is none; a strike lives 0.3 s and the next one follows after 0.2 s.
class Lightning : public PooledWeapon {
public:
    engine::EntityRef lightningSpr;  // the falling bolt, child "lightning"

    Lightning();
    using Ability::logic;
    void logic(int curSortId) override;
    // The point to strike.
    engine::Vec3 fireVec();

protected:
    explicit Lightning(int id);
    engine::Task<> Attack() override;
    void move(float dt) override;
    // The children this strike needs besides the bolt; false (told once) when one is missing.
    virtual bool findParts() { return true; }
    // Last step of logic before the strike begins.
    virtual void prepareStrike(engine::Vec3 /*target*/) {}
};

}  // namespace game
