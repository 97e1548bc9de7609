/*
 * Answers two questions about the battle pools from fixed rules: which pool belongs to a weapon id
 * and how many entities a monster pool starts with. The weapon names returned here also appear in
 * kNamedPools and must keep the same spelling there.
 */
#include "game/battle/AssetPaths.h"

namespace game {

const char* weaponPoolName(int weaponId) {
    switch (weaponId) {
        case 1:
            return "Whip";
        case 2:
            return "WhipS";
        case 3:
            return "Staff";
        case 4:
            return "StaffS";
        case 5:
            return "Doodle";
        case 6:
            return "DoodleS";
        case 9:
            return "Arrows";
        case 10:
            return "ArrowsS";
        case 11:
            return "Lightning";
        case 12:
            return "LightningS";
        case 13:
            return "MBook";
        case 14:
            return "MBookS";
        case 15:
            return "Hatchet";
        case 16:
            return "HatchetS";
        case 17:
            return "Needle";
        case 18:
            return "NeedleS";
        case 21:
            return "Cap";
        case 22:
            return "CapS";
        default:
            return nullptr;  // fireball, left wing and laurel end by themselves
    }
}

int monsterStartCount(int monsterId, int spx) {
    // Checked before spx, so monster 18 starts with 100 even if its spx is 9.
    if (monsterId == 18) return 100;
    return spx == 9 ? 1 : 10;
}

}  // namespace game
