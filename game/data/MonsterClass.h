#pragma once

#include <span>
#include <string>

#include "game/data/Record.h"

namespace game {

// A monster kind.
struct MonsterClass : Record<MonsterClass> {
    int id = 0;
    std::string name;
    int hp = 0;
    int atk = 0;
    double speed = 0.0;
    int item = 0;   // PropClass id of the chance drop
    int item2 = 0;  // PropClass id always dropped when spx is 6
    double probability = 0.0;
    int spx = 0;  // 9 boss, 6 guaranteed second drop, 1 slain by an evolved Cap critical
    std::string weapon;

    static std::span<const Field<MonsterClass>> fields();
};

}  // namespace game
