/*
 * Lists the achievement record's members in a static table that the returned span can safely point
 * into.
 */
#include "game/data/AchClass.h"

namespace game {

std::span<const Field<AchClass>> AchClass::fields() {
    using R = AchClass;
    static constexpr Field<R> kFields[] = {
        RECORD_FIELD(R, id),
        RECORD_FIELD(R, looc),
        RECORD_FIELD(R, gift),
        RECORD_FIELD(R, pic),
    };
    return kFields;
}

}  // namespace game
