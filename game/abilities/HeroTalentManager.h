#pragma once

#include "game/data/AbilityDataClass.h"
#include "game/frame/Singleton.h"

namespace game {

// The innate bonuses of the battle's hero and of every partner that joins. A grant replaces its
// property, so a partner of the same kind replaces the hero's bonus, and grants last the battle.
class HeroTalentManager : public Singleton<HeroTalentManager> {
public:
    AbilityDataClass abilitySysData;

    // Zeroes the bonuses at battle start.
    void init();
    // Grants the innate bonus of hero record `id`; nothing for an unknown hero or a kind outside 1..14.
    void addHeroTalent(int id);
};

}  // namespace game
