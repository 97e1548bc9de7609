#pragma once

#include "game/abilities/MBook.h"

namespace game {

// The evolved book: the same ring from its own pool on a tighter circle (base radius 5.5).
class MBookS : public MBook {
public:
    MBookS();
};

}  // namespace game
