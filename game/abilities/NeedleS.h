#pragma once

#include "game/abilities/Needle.h"

namespace game {

// The evolved needle: chains like the needle, and makes its follow-up whatever is left of the
// throw's life (a needle made after the life has run out ends at once).
class NeedleS : public Needle {
public:
    NeedleS();

protected:
    bool lifeAllowsNext() override { return true; }
};

}  // namespace game
