#pragma once

#include "game/frame/Singleton.h"

namespace game {

// The two game-wide enumerations.
class MyGame : public Singleton<MyGame> {
public:
    // Stat kinds of level steps, passives and talents; each addresses one AbilityDataClass property.
    enum class Ability_type : int {
        ATK = 1,
        ATK_Interval_time = 2,
        Duration_time = 3,
        Repulsion_distance = 4,
        Weapons_num = 5,
        Weapon_range = 6,
        Critical = 7,
        CD = 8,
        Damage_reduction = 9,
        Restore_HP = 10,
        Maximum_HP = 11,
        Maximum_speed = 12,
        Experience_speed = 13,
        Percentage_ATK = 14,
        HitNum = 15,
        GOLD = 16,
        SUCKING = 17,
        REBOUND = 18,
        POINTER = 19,
        M_HP = 20,
        PICK_REGION = 21,
        ABI_UP_LV = 22,
        SKILL_REDUCE = 23,
    };
    static constexpr int kAbilityTypeCount = 23;

    enum class MONSTER_STATE : int { NORMAL = 0, FROZEN = 1 };
};

}  // namespace game
