#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "game/data/Record.h"

namespace game {

// One minute of a map's waves (a row of "Json/levelM<id>.json").
struct MapLevelClass : Record<MapLevelClass> {
    int tms = 0;
    std::string monster;
    std::string mount;
    std::string fom;

    // Filled by updateData; index k of the three lists is one wave group.
    std::vector<int> monsterList;
    std::vector<int> mountList;
    std::vector<int> fomList;

    // Fills the three lists; all three strings must be non-empty lists of the same length. Call once:
    // a second call appends the items again.
    [[nodiscard]] std::optional<FieldError> updateData();

    static std::span<const Field<MapLevelClass>> fields();
};

}  // namespace game
