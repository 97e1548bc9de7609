/*
 * Picks a pickup id from rows tested in ascending order, so each row starts where the previous one
 * ended.
 */
#include "game/battle/DropChoice.h"

#include <algorithm>
#include <cstdlib>

namespace game {

int dropPropIdFor(int roll, int luck, int gameTime) {
    // Luck 150 gives 5: the second row then ends at 35, and rolls 36 to 40 fall through to id 7.
    const int a = std::min(9, std::abs((luck - 100) / 10));
    if (roll <= 30) return 4;
    if (roll <= 40 - a) return 5;
    if (roll <= 55) return 7;
    if (roll <= 65 - a) return 0;
    if (roll <= 75) return 6;
    if (roll <= 85 - a) return 4;
    // Second 65 gives 5 / 2 = 2, so id 9.
    switch ((gameTime % 60) / 2) {
        case 1:
            return 8;
        case 2:
            return 9;
        case 3:
            return 10;
        case 4:
            return 12;
        case 5:
            return 13;
        default:
            return 0;
    }
}

}  // namespace game
