/*
 * Declares the plain achievement record, whose members start empty or zero until they are filled.
 */
#pragma once

#include <span>
#include <string>

#include "game/data/Record.h"

namespace game {

// An achievement.
struct AchClass : Record<AchClass> {
    int id = 0;
    std::string looc;
    std::string gift;
    std::string pic;

    static std::span<const Field<AchClass>> fields();
};

}  // namespace game
