/*
 * Maps a passive row's JSON keys to members. The lvnum members are plain numbers and lvkind has no
 * level suffix, so these rows do not fit readLevelStep, which expects comma lists.
 */
#include "game/data/PassiveClass.h"

namespace game {

std::span<const Field<PassiveClass>> PassiveClass::fields() {
    using R = PassiveClass;
    static constexpr Field<R> kFields[] = {
        RECORD_FIELD(R, id),     RECORD_FIELD(R, name),    RECORD_FIELD(R, kind),   RECORD_FIELD(R, lvmax),
        RECORD_FIELD(R, lvkind), RECORD_FIELD(R, lv1),     RECORD_FIELD(R, lv2),    RECORD_FIELD(R, lv3),
        RECORD_FIELD(R, lv4),    RECORD_FIELD(R, lvnum1),  RECORD_FIELD(R, lvnum2), RECORD_FIELD(R, lvnum3),
        RECORD_FIELD(R, lvnum4), RECORD_FIELD(R, forward),
    };
    return kFields;
}

}  // namespace game
