#pragma once

#include <span>
#include <string>

#include "game/data/Record.h"

namespace game {

// A monster special attack; the id range picks its behaviour.
struct SpecialSkillClass : Record<SpecialSkillClass> {
    int id = 0;
    std::string name;
    std::string nme;  // name of the pooled entity and of its animation state
    int num = 0;
    int atk = 0;
    int ending = 0;
    int flay = 0;
    int lif = 0;
    int cold = 0;
    std::string intro;

    static std::span<const Field<SpecialSkillClass>> fields();
};

}  // namespace game
