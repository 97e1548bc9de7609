/*
 * Decides for a schedule entry at which seconds of its minute it spawns and how many monsters each
 * time. Both functions switch on the same form number and must be kept in step.
 */
#include "game/battle/SpawnForm.h"

#include <cmath>

namespace game {

bool formFires(int fom, int s) {
    switch (static_cast<MONSTER_CREATE_TYPE>(fom)) {
        case MONSTER_CREATE_TYPE::ALL_FIRST:
            return s == 1;
        case MONSTER_CREATE_TYPE::EVERY_SECOND:
            return true;
        case MONSTER_CREATE_TYPE::EVERY_FIFTEEN:
            return s % 15 == 0;
        case MONSTER_CREATE_TYPE::EVERY_THIRTY:
            // Fires twice a minute, at seconds 0 and 30, which matches the half in formAmount.
            return s % 30 == 0;
        case MONSTER_CREATE_TYPE::THIRTY_ALL:
            return s == 30;
        case MONSTER_CREATE_TYPE::ZERO_RUN_TEN_RUN:
            return s % 10 == 0;
        case MONSTER_CREATE_TYPE::ZERO_CIRCLE:
            return s == 1;
    }
    // An unknown form never fires.
    return false;
}

int formAmount(int fom, int mount) {
    switch (static_cast<MONSTER_CREATE_TYPE>(fom)) {
        case MONSTER_CREATE_TYPE::EVERY_SECOND:
            // Rounding up can exceed the entry's total: a mount of 61 gives 2 a second, 120 over
            // the minute.
            return static_cast<int>(std::ceil(mount / 60.0));
        case MONSTER_CREATE_TYPE::EVERY_FIFTEEN:
            return static_cast<int>(std::ceil(mount * 0.25));
        case MONSTER_CREATE_TYPE::EVERY_THIRTY:
            return static_cast<int>(std::ceil(mount * 0.5));
        case MONSTER_CREATE_TYPE::ZERO_RUN_TEN_RUN:
            // The pack size is fixed; mount is ignored.
            return 20;
        default:
            return mount;
    }
}

}  // namespace game
