#pragma once

#include <span>
#include <string>

#include "game/data/Record.h"

namespace game {

// A hero's special skill; a partner uses the skill whose id is its hero id.
struct SkillClass : Record<SkillClass> {
    int id = 0;
    std::string name;
    int abandon = 0;
    int lvmax = 0;
    std::string lv1;
    std::string lv2;
    std::string lv3;
    std::string lv4;
    std::string atk;  // level-1 damage range "min,max"
    double hurtand = 0.0;
    double twohurt = 0.0;
    double ending = 0.0;
    double hou = 0.0;
    int amount = 0;
    double flay = 0.0;
    std::string lvkind2;
    std::string lvkind3;
    std::string lvkind4;
    std::string lvnum2;
    std::string lvnum3;
    std::string lvnum4;

    static std::span<const Field<SkillClass>> fields();
};

}  // namespace game
