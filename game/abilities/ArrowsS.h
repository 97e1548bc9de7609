#pragma once

#include "game/abilities/Arrows.h"

namespace game {

// The evolved arrows: the arrows' flight; they keep no critical chance or knock-back of their own,
// so both come from the hero talents alone.
class ArrowsS : public Arrows {
public:
    ArrowsS();
};

}  // namespace game
