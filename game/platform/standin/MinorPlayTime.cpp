/*
 * Checks the weekday and hour of a given local time and counts down to 21:00; no clock is read.
 */
#include "game/platform/standin/MinorPlayTime.h"

namespace game {

int minorSecondsLeft(const std::tm& local) {
    const bool weekend = local.tm_wday == 5 || local.tm_wday == 6 || local.tm_wday == 0;
    if (!weekend || local.tm_hour != 20) return 0;
    // 20:45:30 gives 3600 - 2730 = 870.
    return 3600 - (local.tm_min * 60 + local.tm_sec);
}

}  // namespace game
