#pragma once

#include "game/abilities/Ability.h"

namespace game {

struct WeaponEntry;

// A weapon that lives as one child of its owner (the shields, the laurel) instead of in a pool. The
// owner calls logic(level) when it gains the weapon and on every level-up; the guard keeps its level
// in abilityLV, so a repeated call for the same level changes nothing.
class GuardingWeapon : public Ability {
public:
    static constexpr float kAboveOwner = 2.5f;  // the guard sits this far above the owner's feet

protected:
    // The refresh for level `lv`: nullptr when the guard already has that level, or when the owner has
    // no stats for it (told once; the level stays, so a later call tries again). Otherwise the level,
    // the hit count, the size, the place above the owner and the stats (hurtand too) are taken anew.
    const AbilityDetailData* refresh(int lv);
};

// The guard `weapon` of `owner` (the hero or a partner): its child named for the weapon, made from
// "Prefabs/Ability/" + that name and activated when missing. nullptr, told once per weapon, when the
// template is missing or carries no weapon component.
Ability* guardOn(engine::Entity& owner, const WeaponEntry& weapon);

}  // namespace game
