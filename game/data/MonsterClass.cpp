/*
 * Maps a monster row's JSON keys to members. The member type sets the check: 12.5 is refused for
 * hp but accepted for speed.
 */
#include "game/data/MonsterClass.h"

namespace game {

std::span<const Field<MonsterClass>> MonsterClass::fields() {
    using R = MonsterClass;
    static constexpr Field<R> kFields[] = {
        RECORD_FIELD(R, id),    RECORD_FIELD(R, name),   RECORD_FIELD(R, hp),    RECORD_FIELD(R, atk),
        RECORD_FIELD(R, speed), RECORD_FIELD(R, item),   RECORD_FIELD(R, item2), RECORD_FIELD(R, probability),
        RECORD_FIELD(R, spx),   RECORD_FIELD(R, weapon),
    };
    return kFields;
}

}  // namespace game
