#pragma once

#include "game/abilities/ShieldCap.h"

namespace game {

// The evolved shield: the same aura with its own template and stats.
class ShieldCapS : public ShieldCap {
public:
    ShieldCapS();
};

}  // namespace game
