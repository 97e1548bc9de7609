#pragma once

#include "game/abilities/PooledWeapon.h"

namespace game {

// Wing feathers, fired in volleys whatever the owner's facing: the feather at place 0 completes its
// volley at once (three feathers to the -x side) and fires the next volley 0.1 s later, until
// weapons_num volleys have left.
class LeftWing : public PooledWeapon {
public:
    int pos = 0;  // the feather's place in its volley

    LeftWing();
    using Ability::logic;
    void logic(int curSortId, int secondId) override;

protected:
    LeftWing(int id, int volleySize);
    engine::Task<> Attack() override;
    void followUp() override;
    // The direction of the feather at `place`.
    virtual engine::Vec3 featherDirection(int place) const;

private:
    int volleySize_;
};

}  // namespace game
