#pragma once

#include <span>
#include <string>

#include "game/data/Record.h"

namespace game {

// A playable hero; the same rows describe the partners (the other heroes).
struct HeroClass : Record<HeroClass> {
    int id = 0;
    std::string name;
    int hp = 0;
    int atk = 0;
    double speed = 0.0;
    int luck = 0;
    int wisp = 0;   // starting weapon, an AbilityClass id
    int skill = 0;  // a SkillClass id
    int needs = 0;  // kills that charge the special skill
    double having = 0.0;
    std::string different;
    int money = 0;
    int dikind = 0;  // innate bonus kind, Ability_type 1..14; anything else means none
    double dinum = 0.0;

    static std::span<const Field<HeroClass>> fields();
};

}  // namespace game
