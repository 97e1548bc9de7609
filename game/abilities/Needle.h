#pragma once

#include "game/abilities/PooledWeapon.h"

namespace game {

// The needle: aimed at the nearest monster within 30 units; at its first hit it makes the next
// needle of the throw at the hit point, aimed afresh. The needles of one throw share one life of
// `ending` seconds counted from the first needle's launch, and a throw makes at most weapons_num.
class Needle : public PooledWeapon {
public:
    float hasTime = 0.f;       // seconds of the throw's shared life used so far
    bool isCreateNew = false;  // this needle has made its follow-up

    Needle();
    using Ability::logic;
    void logic(int curSortId, float time, engine::Vec3 position) override;
    // Called by the monster after this needle has hit it.
    void setNewNeedle();

protected:
    Needle(int id, const char* spriteChild);
    engine::Task<> Attack() override;
    void move(float dt) override;
    // Whether the throw's life still allows a follow-up.
    virtual bool lifeAllowsNext();
};

}  // namespace game
