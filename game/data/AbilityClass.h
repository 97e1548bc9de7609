#pragma once

#include <span>
#include <string>

#include "game/data/Record.h"

namespace game {

// A weapon, base form (kind 1, offerable) or evolved form.
struct AbilityClass : Record<AbilityClass> {
    int id = 0;
    std::string name;
    int kind = 0;
    int lvmax = 0;
    std::string lv1;
    std::string atk;  // level-1 damage range "min,max"
    double hurtand = 0.0;
    double cold = 0.0;
    double twohurt = 0.0;
    double ending = 0.0;
    double hou = 0.0;
    double flay = 0.0;
    int amount = 0;
    std::string lv2;
    std::string lv3;
    std::string lv4;
    std::string lv5;
    std::string lv6;
    std::string lvkind2;  // level steps: read by composed name through GetValue
    std::string lvkind3;
    std::string lvkind4;
    std::string lvkind5;
    std::string lvkind6;
    std::string lvnum2;
    std::string lvnum3;
    std::string lvnum4;
    std::string lvnum5;
    std::string lvnum6;
    int comb = 0;
    int uppen = 0;  // evolved form, 0 when the weapon does not evolve
    int forward = 0;
    int lockn = 0;

    static std::span<const Field<AbilityClass>> fields();
};

}  // namespace game
