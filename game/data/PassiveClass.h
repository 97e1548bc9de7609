#pragma once

#include <span>
#include <string>

#include "game/data/Record.h"

namespace game {

// A passive stat upgrade (kind 2 is offerable).
struct PassiveClass : Record<PassiveClass> {
    int id = 0;
    std::string name;
    int kind = 0;
    int lvmax = 0;
    int lvkind = 0;
    std::string lv1;
    std::string lv2;
    std::string lv3;
    std::string lv4;
    double lvnum1 = 0.0;  // the whole bonus at that level, not an increment
    double lvnum2 = 0.0;
    double lvnum3 = 0.0;
    double lvnum4 = 0.0;
    int forward = 0;

    static std::span<const Field<PassiveClass>> fields();
};

}  // namespace game
