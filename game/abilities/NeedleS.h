#pragma once

#include "game/abilities/Ability.h"

namespace game {

// Stand-in until the projectile weapons are built: the evolved needle, which a monster tells of each hit.
class NeedleS : public Ability {
public:
    NeedleS() { abilityId = 18; }
    // After a hit the needle would make its follow-up; logs only, for now.
    void setNewNeedle();
};

}  // namespace game
