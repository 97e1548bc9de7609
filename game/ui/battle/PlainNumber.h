#pragma once

#include <string>

namespace game {

// A number as a player reads it: at most two decimals, no trailing zeros ("1000", "2.2", "5").
std::string plainNumber(double value);
// The fraction as a percentage: 0.05 is "5%".
std::string plainPercent(double fraction);

}  // namespace game
