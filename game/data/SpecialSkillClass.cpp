/*
 * Maps a monster special attack's JSON keys to members; a member without an entry would keep its
 * default and be invisible to GetValue.
 */
#include "game/data/SpecialSkillClass.h"

namespace game {

std::span<const Field<SpecialSkillClass>> SpecialSkillClass::fields() {
    using R = SpecialSkillClass;
    static constexpr Field<R> kFields[] = {
        RECORD_FIELD(R, id),   RECORD_FIELD(R, name),   RECORD_FIELD(R, nme),  RECORD_FIELD(R, num),
        RECORD_FIELD(R, atk),  RECORD_FIELD(R, ending), RECORD_FIELD(R, flay), RECORD_FIELD(R, lif),
        RECORD_FIELD(R, cold), RECORD_FIELD(R, intro),
    };
    return kFields;
}

}  // namespace game
