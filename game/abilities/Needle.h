#pragma once

#include "game/abilities/Ability.h"

namespace game {

// Stand-in until the projectile weapons are built: the needle, which a monster tells of each hit.
class Needle : public Ability {
public:
    Needle() { abilityId = 17; }
    // After a hit the needle would make its follow-up; logs only, for now.
    void setNewNeedle();
};

}  // namespace game
