#pragma once

#include "game/abilities/Cap.h"

namespace game {

// The evolved cap: the cap's flight; its critical hits slay the weakest monsters outright (the
// monster's rule).
class CapS : public Cap {
public:
    CapS();
};

}  // namespace game
