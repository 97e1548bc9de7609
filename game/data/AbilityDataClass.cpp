/*
 * Lists the stat bonuses by name, so that generic record code can reach a bonus from its property
 * name.
 */
#include "game/data/AbilityDataClass.h"

namespace game {

std::span<const Field<AbilityDataClass>> AbilityDataClass::fields() {
    using R = AbilityDataClass;
    // The names must match the property names that rules use, so renaming a member here also
    // changes what a rule has to say. The array is static because the span handed out does not own
    // it and must stay valid after the return.
    static constexpr Field<R> kFields[] = {
        RECORD_FIELD(R, minATK),
        RECORD_FIELD(R, maxATK),
        RECORD_FIELD(R, ATK),
        RECORD_FIELD(R, ATK_interval_time),
        RECORD_FIELD(R, duration_time),
        RECORD_FIELD(R, repulsion_distance),
        RECORD_FIELD(R, weapons_num),
        RECORD_FIELD(R, weapon_range),
        RECORD_FIELD(R, critical),
        RECORD_FIELD(R, CD),
        RECORD_FIELD(R, DEF),
        RECORD_FIELD(R, restore_HP),
        RECORD_FIELD(R, maximum_HP),
        RECORD_FIELD(R, maximum_speed),
        RECORD_FIELD(R, experience_speed),
        RECORD_FIELD(R, percentage_ATK),
        RECORD_FIELD(R, lockn),
        RECORD_FIELD(R, gold),
        RECORD_FIELD(R, sucking),
        RECORD_FIELD(R, rebound),
        RECORD_FIELD(R, pointer),
        RECORD_FIELD(R, m_HP),
        RECORD_FIELD(R, pick_region),
        RECORD_FIELD(R, abi_upLv),
        RECORD_FIELD(R, skill_reduce),
    };
    return kFields;
}

}  // namespace game
