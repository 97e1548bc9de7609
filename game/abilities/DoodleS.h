#pragma once

#include "game/abilities/Doodle.h"

namespace game {

// The evolved doodle: the same toss and area from its own pool, telling the log of each toss and
// follow-up.
class DoodleS : public Doodle {
public:
    DoodleS();
    using Ability::logic;
    void logic(int curSortId) override;

protected:
    void followUp() override;
};

}  // namespace game
