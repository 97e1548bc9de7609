#pragma once

#include "game/abilities/Fireball.h"

namespace game {

// The evolved fireball: grows at half the fireball's pace with the battle's kills.
class FireballS : public Fireball {
public:
    FireballS();
};

}  // namespace game
