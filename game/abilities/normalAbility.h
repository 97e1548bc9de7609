#pragma once

namespace game {

// Key of the luck table: a weapon (type 1) or passive (type 2) that may still be offered.
struct normalAbility {
    int id = 0;
    int type = 0;

    bool operator==(const normalAbility&) const = default;
};

// An entry is eligible for an offer when luck >= the offer's roll of 1 to 100.
struct normalAbilityValue {
    int luck = 0;
    int isDeal = 0;  // 1 once adjusted in the running luck update; read only inside that update
};

}  // namespace game
