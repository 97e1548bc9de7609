#pragma once

namespace game {

// One entry of a level-up offer or of a treasure box.
struct ListItemData {
    int pos = 0;   // index in the offer; 0 for a treasure box's evolution and upgrade steps
    int id = 0;    // weapon or passive id
    int type = 0;  // 1 weapon, 2 passive, 3 evolution, 4 the empty box's placeholder
    int lv = 0;    // the level the entry gives

    bool operator==(const ListItemData&) const = default;
};

}  // namespace game
