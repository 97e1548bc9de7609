#pragma once

#include <span>

#include "game/data/Record.h"

namespace game {

// Summed stat bonuses, all zero when made: the passives, the bought talents and the hero's innate
// talent each keep one, and the battle adds the same property of the ones a rule names. Not a table.
struct AbilityDataClass : Record<AbilityDataClass> {
    int minATK = 0;  // carried, never set or read
    int maxATK = 0;  // carried, never set or read
    int ATK = 0;
    double ATK_interval_time = 0.0;
    double duration_time = 0.0;
    double repulsion_distance = 0.0;
    int weapons_num = 0;
    double weapon_range = 0.0;
    double critical = 0.0;
    double CD = 0.0;
    double DEF = 0.0;
    double restore_HP = 0.0;
    double maximum_HP = 0.0;
    double maximum_speed = 0.0;
    double experience_speed = 0.0;
    double percentage_ATK = 0.0;
    int lockn = 0;
    double gold = 0.0;
    double sucking = 0.0;
    double rebound = 0.0;
    int pointer = 0;
    double m_HP = 0.0;
    double pick_region = 0.0;
    int abi_upLv = 0;
    int skill_reduce = 0;

    static std::span<const Field<AbilityDataClass>> fields();
};

}  // namespace game
