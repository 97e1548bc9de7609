#pragma once

#include "game/abilities/LeftWing.h"

namespace game {

// The evolved wing: each volley is a ring of 20 feathers, 18 degrees apart.
class LeftWingS : public LeftWing {
public:
    LeftWingS();

protected:
    engine::Vec3 featherDirection(int place) const override;
};

}  // namespace game
