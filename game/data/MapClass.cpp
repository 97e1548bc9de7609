/*
 * Ties a map row's JSON keys to its members; id comes first because the first entry labels the row
 * in errors.
 */
#include "game/data/MapClass.h"

namespace game {

std::span<const Field<MapClass>> MapClass::fields() {
    using R = MapClass;
    static constexpr Field<R> kFields[] = {
        RECORD_FIELD(R, id),   RECORD_FIELD(R, name), RECORD_FIELD(R, intro),
        RECORD_FIELD(R, mmap), RECORD_FIELD(R, boss), RECORD_FIELD(R, newg),
    };
    return kFields;
}

}  // namespace game
