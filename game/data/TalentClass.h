#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "game/data/Record.h"

namespace game {

// A talent bought with gold in the menus.
struct TalentClass : Record<TalentClass> {
    int id = 0;
    std::string name;
    int lvmax = 0;
    std::string effect;
    int lvkind = 0;
    double lvnum = 0.0;
    std::string price;  // item L is the price from level L to L + 1

    // Filled by updateData from price; empty when price is empty.
    std::vector<int> priceList;

    // Fills priceList. Call once, right after parsing: a second call appends the items again.
    [[nodiscard]] std::optional<FieldError> updateData();

    static std::span<const Field<TalentClass>> fields();
};

}  // namespace game
