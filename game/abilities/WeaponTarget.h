#pragma once

#include "engine/core/Math.h"

namespace game {

class Ability;

// A monster as a weapon sees it when it hurts the monster directly rather than through a contact (the
// laurel's burst). The monster's component implements it.
class WeaponTarget {
public:
    virtual ~WeaponTarget() = default;
    // Health left.
    virtual float health() const = 0;
    // A hit of `damage` by `weapon`, shown with the damage number size `type`; a hit of the hero's own
    // weapon counts towards that weapon's damage in the battle statistics.
    virtual void takeWeaponHit(const Ability& weapon, float damage, int type) = 0;
    // Moves the monster `distance` units straight away from `from`.
    virtual void pushAwayFrom(engine::Vec3 from, float distance) = 0;
};

}  // namespace game
