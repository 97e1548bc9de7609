#pragma once

#include <ctime>

namespace game {

// The play-time rule for minors: Fridays, Saturdays and Sundays from 20:00 to 21:00 local time (the
// stand-in knows no legal holidays). Seconds of play left at `local`; 0 outside those hours.
int minorSecondsLeft(const std::tm& local);

}  // namespace game
