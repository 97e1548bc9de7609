#pragma once

#include "game/abilities/PooledWeapon.h"

namespace engine {
class Rigidbody;
}

namespace game {

// The hatchet: thrown upward with a little sideways drift from the owner, its body's gravity brings
// it down, spinning faster up to 200 degrees per second. Fired regardless of monsters.
class Hatchet : public PooledWeapon {
public:
    engine::Rigidbody* rig = nullptr;  // the template's physics body

    Hatchet();
    using Ability::logic;
    void logic(int curSortId) override;
    void awake() override;
    void fixedUpdate() override;

protected:
    explicit Hatchet(int id);
    // The throw's velocity for this shot.
    virtual engine::Vec2 throwVelocity();
    // Added to the weapon's size.
    virtual float sizeBonus() const { return 0.f; }
};

}  // namespace game
