/*
 * Turns numbers into short text by rounding to two decimals and trimming what the fixed format
 * adds.
 */
#include "game/ui/battle/PlainNumber.h"

#include <cmath>

#include <fmt/format.h>

namespace game {

std::string plainNumber(double value) {
    const double rounded = std::round(value * 100.0) / 100.0;
    std::string text = fmt::format("{:.2f}", rounded == 0.0 ? 0.0 : rounded);  // no "-0"
    // The point stops the trimming: "1000.00" becomes "1000." and keeps its own zeros.
    while (text.back() == '0')
        text.pop_back();
    if (text.back() == '.') text.pop_back();
    return text;
}

std::string plainPercent(double fraction) {
    return plainNumber(fraction * 100.0) + "%";
}

}  // namespace game
