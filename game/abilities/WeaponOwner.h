#pragma once

#include "game/abilities/AbilityDetailData.h"

namespace game {

// An owner other than the hero (a partner) that fires weapons from its own stats record. The owner
// entity's component implements it; the hero's records live in AbilityManager.
class WeaponOwner {
public:
    virtual ~WeaponOwner() = default;
    // The stats of the owner's weapon `abilityId`, or nullptr when it has none.
    virtual const AbilityDetailData* ownerStats(int abilityId) const = 0;
};

}  // namespace game
