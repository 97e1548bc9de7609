#pragma once

#include "game/abilities/Hatchet.h"

namespace game {

// The evolved hatchet: a whole attack leaves in one frame, its hatchets spread evenly around the
// circle, bigger by scaleNum.
class HatchetS : public Hatchet {
public:
    float scaleNum = 0.4f;

    HatchetS();

protected:
    engine::Task<> Attack() override;
    engine::Vec2 throwVelocity() override;
    float sizeBonus() const override { return scaleNum; }
};

}  // namespace game
