#pragma once

#include <span>
#include <string>

#include "game/data/Record.h"

namespace game {

// A pickup kind.
struct PropClass : Record<PropClass> {
    int id = 0;
    std::string name;
    int kind = 0;  // 1 exp, 2 gold, 3 heal, 4 freeze, 5 pepper, 6 magnet, 7 luck, 8 bomb, 9 box
    int number = 0;
    std::string introduce;

    static std::span<const Field<PropClass>> fields();
};

}  // namespace game
