/*
 * Maps the JSON keys of a hero row to members, for both reading the row and looking a property up
 * by name.
 */
#include "game/data/HeroClass.h"

namespace game {

std::span<const Field<HeroClass>> HeroClass::fields() {
    using R = HeroClass;
    // Static because the returned span only points at the array, which has to outlive the call.
    static constexpr Field<R> kFields[] = {
        RECORD_FIELD(R, id),     RECORD_FIELD(R, name),   RECORD_FIELD(R, hp),        RECORD_FIELD(R, atk),
        RECORD_FIELD(R, speed),  RECORD_FIELD(R, luck),   RECORD_FIELD(R, wisp),      RECORD_FIELD(R, skill),
        RECORD_FIELD(R, needs),  RECORD_FIELD(R, having), RECORD_FIELD(R, different), RECORD_FIELD(R, money),
        RECORD_FIELD(R, dikind), RECORD_FIELD(R, dinum),
    };
    return kFields;
}

}  // namespace game
