/*
 * Lists the weapon record's members by name, so generic record code can reach them without knowing
 * the type.
 */
#include "game/data/AbilityClass.h"

namespace game {

std::span<const Field<AbilityClass>> AbilityClass::fields() {
    using R = AbilityClass;
    // Static because the returned span only points at the array; a local one would be gone once
    // the method returns. A new member must be added here too, or access by name, as for the level
    // steps, will not find it.
    static constexpr Field<R> kFields[] = {
        RECORD_FIELD(R, id),      RECORD_FIELD(R, name),    RECORD_FIELD(R, kind),
        RECORD_FIELD(R, lvmax),   RECORD_FIELD(R, lv1),     RECORD_FIELD(R, atk),
        RECORD_FIELD(R, hurtand), RECORD_FIELD(R, cold),    RECORD_FIELD(R, twohurt),
        RECORD_FIELD(R, ending),  RECORD_FIELD(R, hou),     RECORD_FIELD(R, flay),
        RECORD_FIELD(R, amount),  RECORD_FIELD(R, lv2),     RECORD_FIELD(R, lv3),
        RECORD_FIELD(R, lv4),     RECORD_FIELD(R, lv5),     RECORD_FIELD(R, lv6),
        RECORD_FIELD(R, lvkind2), RECORD_FIELD(R, lvkind3), RECORD_FIELD(R, lvkind4),
        RECORD_FIELD(R, lvkind5), RECORD_FIELD(R, lvkind6), RECORD_FIELD(R, lvnum2),
        RECORD_FIELD(R, lvnum3),  RECORD_FIELD(R, lvnum4),  RECORD_FIELD(R, lvnum5),
        RECORD_FIELD(R, lvnum6),  RECORD_FIELD(R, comb),    RECORD_FIELD(R, uppen),
        RECORD_FIELD(R, forward), RECORD_FIELD(R, lockn),
    };
    return kFields;
}

}  // namespace game
