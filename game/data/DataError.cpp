/*
 * Joins a located mistake into one line of text; the label is printed only along with a row above
 * 0.
 */
#include "game/data/DataError.h"

namespace game {

std::string DataError::text() const {
    std::string out = file;
    if (row > 0) {
        out += " 第" + std::to_string(row) + "行";
        if (!label.empty()) out += " (" + label + ")";
    }
    if (!key.empty()) out += " 键 " + key;
    out += ": " + problem;
    return out;
}

}  // namespace game
