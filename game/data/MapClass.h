/*
 * Holds one map row; a key missing from the JSON leaves its member at the default given here.
 */
#pragma once

#include <span>
#include <string>

#include "game/data/Record.h"

namespace game {

// A battle map.
struct MapClass : Record<MapClass> {
    int id = 0;
    std::string name;
    std::string intro;
    int mmap = 0;
    int boss = 0;
    int newg = 0;

    static std::span<const Field<MapClass>> fields();
};

}  // namespace game
