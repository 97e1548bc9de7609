#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "game/data/Record.h"

namespace game {

// The staged special attacks of a boss; `id` is the boss's monster id.
struct BossSkillClass : Record<BossSkillClass> {
    int id = 0;
    std::string ps100;
    std::string ps60;
    std::string ps30;

    // Filled by updateData from ps100, ps60 and ps30; an empty string gives an empty list.
    std::vector<int> ps100List;
    std::vector<int> ps60List;
    std::vector<int> ps30List;

    // Fills the three lists. Call once, right after parsing: a second call appends the items again.
    [[nodiscard]] std::optional<FieldError> updateData();

    static std::span<const Field<BossSkillClass>> fields();
};

}  // namespace game
