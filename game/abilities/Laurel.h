#pragma once

#include "game/abilities/Ability.h"

namespace game {

// Stand-in until the guarding weapons are built: the laurel on the hero. A monster touching it calls
// setStart instead of taking damage.
class Laurel : public Ability {
public:
    Laurel() { abilityId = 23; }
    // Starts the laurel's burst; logs only, for now.
    void setStart();
};

}  // namespace game
