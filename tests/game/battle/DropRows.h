#pragma once

#include <cstddef>

namespace game::testing {

// A breakable's drop written out by hand for one luck and game time: the first row whose roll bound
// is not below the roll (1 to 100).
struct DropRow {
    int upToRoll;
    int propId;
};

template <size_t N>
int dropByRows(int roll, const DropRow (&rows)[N]) {
    for (const DropRow& row : rows) {
        if (roll <= row.upToRoll) return row.propId;
    }
    return -1;
}

}  // namespace game::testing
