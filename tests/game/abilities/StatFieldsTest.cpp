/*
 * Checks that the numbers 1 to 23 each lead to one property of the bonus record and that other
 * numbers lead to none. Each number is written through setStat into a fresh record, and the whole
 * record is then read back by field name, so a write to the wrong place shows as well as one that
 * does not happen.
 */
#include "game/abilities/StatFields.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace game {
namespace {

TEST(StatFields, EveryKindAddressesItsOwnProperty) {
    // The property names by kind, 1 to 23, as the bonus record calls them.
    const char* const names[] = {"ATK",
                                 "ATK_interval_time",
                                 "duration_time",
                                 "repulsion_distance",
                                 "weapons_num",
                                 "weapon_range",
                                 "critical",
                                 "CD",
                                 "DEF",
                                 "restore_HP",
                                 "maximum_HP",
                                 "maximum_speed",
                                 "experience_speed",
                                 "percentage_ATK",
                                 "lockn",
                                 "gold",
                                 "sucking",
                                 "rebound",
                                 "pointer",
                                 "m_HP",
                                 "pick_region",
                                 "abi_upLv",
                                 "skill_reduce"};
    // Ties the list to the enumeration: a new kind does not compile here until its name is added.
    static_assert(std::size(names) == MyGame::kAbilityTypeCount);
    std::set<std::string> changed;
    for (int kind = 1; kind <= MyGame::kAbilityTypeCount; ++kind) {
        AbilityDataClass data;
        setStat(data, kind, 2.75);
        for (const auto& field : AbilityDataClass::fields()) {
            // A field that holds no number reads as -1, which matches neither the expected value
            // nor the untouched 0.
            const double value = asNumber(data.GetValue(field.name)).value_or(-1.0);
            if (field.name == names[kind - 1]) {
                // Whole-number properties truncate.
                EXPECT_DOUBLE_EQ(value, statField(kind)->whole != nullptr ? 2.0 : 2.75) << kind;
                changed.insert(std::string(field.name));
            } else {
                EXPECT_EQ(value, 0.0) << "kind " << kind << " touched " << field.name;
            }
        }
    }
    // Catches a listed name that matches no field, since the loop above would pass over it without
    // comparing a value.
    EXPECT_EQ(changed.size(), std::size(names));
}

TEST(StatFields, NumbersOutsideTheEnumerationAddressNothing) {
    // 0 and 24 lie just outside the two ends of the range.
    for (int kind : {0, -1, 24, 100}) {
        EXPECT_EQ(statField(kind), nullptr) << kind;
        AbilityDataClass data;
        setStat(data, kind, 5.0);
        for (const auto& field : AbilityDataClass::fields())
            EXPECT_EQ(asNumber(data.GetValue(field.name)), 0.0) << kind << " " << field.name;
    }
}

}  // namespace
}  // namespace game
