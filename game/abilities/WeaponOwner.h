#pragma once

#include "engine/core/Math.h"
#include "game/abilities/AbilityDetailData.h"

namespace game {

// What a weapon entity asks of its owner (the hero or a partner): its facing and, for a partner, its
// own stats record. The owner entity's component implements it; the hero's records live in
// AbilityManager, so the hero answers nullptr for them.
class WeaponOwner {
public:
    virtual ~WeaponOwner() = default;
    // The stats of the owner's weapon `abilityId`, or nullptr when it has none.
    virtual const AbilityDetailData* ownerStats(int abilityId) const = 0;
    // The owner's last movement direction (unit length, or zero), along which the facing weapons fly.
    virtual engine::Vec2 getDirVec() const = 0;
    // Whether the owner faces right.
    virtual bool facesRight() const = 0;
    // Damage to the owner is ignored while set (the laurel's guard). Only the hero can be made immune.
    virtual void setImmunity(bool /*immune*/) {}
};

}  // namespace game
