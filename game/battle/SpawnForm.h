#pragma once

namespace game {

// How a schedule entry spawns over its minute (`fom` of a level row).
enum class MONSTER_CREATE_TYPE : int {
    ALL_FIRST = 1,         // all at second 1
    EVERY_SECOND = 2,      // a sixtieth every second
    EVERY_FIFTEEN = 3,     // a quarter every 15 s
    EVERY_THIRTY = 4,      // a half every 30 s
    THIRTY_ALL = 5,        // all at second 30
    ZERO_RUN_TEN_RUN = 6,  // a charging pack of 20 every 10 s
    ZERO_CIRCLE = 7,       // a ring around the hero at second 1
};

// Whether an entry of this form fires at second s (0 to 59) of its minute, and how many it asks for.
bool formFires(int fom, int s);
int formAmount(int fom, int mount);

}  // namespace game
