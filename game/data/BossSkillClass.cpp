/*
 * Describes the boss record's text columns and turns them into number lists in a second step after
 * parsing, which is why the lists are not among the fields.
 */
#include "game/data/BossSkillClass.h"

#include <tuple>

#include "game/data/CommaList.h"

namespace game {

std::span<const Field<BossSkillClass>> BossSkillClass::fields() {
    using R = BossSkillClass;
    static constexpr Field<R> kFields[] = {
        RECORD_FIELD(R, id),
        RECORD_FIELD(R, ps100),
        RECORD_FIELD(R, ps60),
        RECORD_FIELD(R, ps30),
    };
    return kFields;
}

std::optional<FieldError> BossSkillClass::updateData() {
    for (auto [key, text, list] :
         {std::tuple{"ps100", &ps100, &ps100List}, std::tuple{"ps60", &ps60, &ps60List},
          std::tuple{"ps30", &ps30, &ps30List}}) {
        // Stops at the first bad column and names it; lists handled before it keep their items.
        if (auto error = appendIntList(key, *text, *list, EmptyText::IsEmptyList)) return error;
    }
    return std::nullopt;
}

}  // namespace game
