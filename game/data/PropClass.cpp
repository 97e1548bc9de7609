/*
 * Maps a pickup row's JSON keys to members; GetValue compares these names in turn and gives
 * monostate for others.
 */
#include "game/data/PropClass.h"

namespace game {

std::span<const Field<PropClass>> PropClass::fields() {
    using R = PropClass;
    static constexpr Field<R> kFields[] = {
        RECORD_FIELD(R, id),     RECORD_FIELD(R, name),      RECORD_FIELD(R, kind),
        RECORD_FIELD(R, number), RECORD_FIELD(R, introduce),
    };
    return kFields;
}

}  // namespace game
