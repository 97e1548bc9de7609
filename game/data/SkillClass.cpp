/*
 * Maps a skill row's JSON keys to members, including the per-level comma lists.
 */
#include "game/data/SkillClass.h"

namespace game {

std::span<const Field<SkillClass>> SkillClass::fields() {
    using R = SkillClass;
    // readLevelStep builds the names lvkind2 to lvkind4 and lvnum2 to lvnum4 from the level, so
    // renaming those members breaks it. Level 1 has no such entries and yields an error.
    static constexpr Field<R> kFields[] = {
        RECORD_FIELD(R, id),      RECORD_FIELD(R, name),    RECORD_FIELD(R, abandon),
        RECORD_FIELD(R, lvmax),   RECORD_FIELD(R, lv1),     RECORD_FIELD(R, lv2),
        RECORD_FIELD(R, lv3),     RECORD_FIELD(R, lv4),     RECORD_FIELD(R, atk),
        RECORD_FIELD(R, hurtand), RECORD_FIELD(R, twohurt), RECORD_FIELD(R, ending),
        RECORD_FIELD(R, hou),     RECORD_FIELD(R, amount),  RECORD_FIELD(R, flay),
        RECORD_FIELD(R, lvkind2), RECORD_FIELD(R, lvkind3), RECORD_FIELD(R, lvkind4),
        RECORD_FIELD(R, lvnum2),  RECORD_FIELD(R, lvnum3),  RECORD_FIELD(R, lvnum4),
    };
    return kFields;
}

}  // namespace game
