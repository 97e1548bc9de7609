/*
 * Reads a wave row and turns its three comma strings into number lists of equal length. The
 * strings have to be filled from the JSON before updateData runs, since it works from the members.
 */
#include "game/data/MapLevelClass.h"

#include <tuple>

#include "game/data/CommaList.h"

namespace game {

std::span<const Field<MapLevelClass>> MapLevelClass::fields() {
    using R = MapLevelClass;
    // With no id in a wave row, tms leads the list and so names the row in errors.
    static constexpr Field<R> kFields[] = {
        RECORD_FIELD(R, tms),
        RECORD_FIELD(R, monster),
        RECORD_FIELD(R, mount),
        RECORD_FIELD(R, fom),
    };
    return kFields;
}

std::optional<FieldError> MapLevelClass::updateData() {
    // The tuples hold pointers, so the loop fills the record's own lists and not copies.
    for (auto [key, text, list] :
         {std::tuple{"monster", &monster, &monsterList}, std::tuple{"mount", &mount, &mountList},
          std::tuple{"fom", &fom, &fomList}}) {
        if (auto error = appendIntList(key, *text, *list, EmptyText::IsError)) return error;
    }
    // Sizes 3, 3, 2 in the order monster, mount, fom blame fom; if both differ from monster, mount
    // is named.
    if (mountList.size() != monsterList.size() || fomList.size() != monsterList.size()) {
        return FieldError{mountList.size() != monsterList.size() ? "mount" : "fom",
                          "monster, mount, fom 的项数应相同 (" + std::to_string(monsterList.size()) + ", " +
                              std::to_string(mountList.size()) + ", " + std::to_string(fomList.size()) + ")"};
    }
    return std::nullopt;
}

}  // namespace game
