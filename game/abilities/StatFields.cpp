/*
 * Maps a stat kind's number to the AbilityDataClass property it addresses, through a constant
 * table of member pointers. statField indexes the table directly, which works because a
 * compile-time check proves that entry i holds kind i + 1. setStat goes through statField, so
 * unknown numbers are turned away in one place.
 */
#include "game/abilities/StatFields.h"

#include <array>

namespace game {
namespace {

// The kind serves only the compile-time check; lookups go by index.
struct Entry {
    StatKind kind;
    StatField field;
};

using D = AbilityDataClass;

// Every stat kind and its property, in the enumeration's order.
constexpr std::array<Entry, MyGame::kAbilityTypeCount> kStatFields{{
    {StatKind::ATK, {&D::ATK, nullptr}},
    {StatKind::ATK_Interval_time, {nullptr, &D::ATK_interval_time}},
    {StatKind::Duration_time, {nullptr, &D::duration_time}},
    {StatKind::Repulsion_distance, {nullptr, &D::repulsion_distance}},
    {StatKind::Weapons_num, {&D::weapons_num, nullptr}},
    {StatKind::Weapon_range, {nullptr, &D::weapon_range}},
    {StatKind::Critical, {nullptr, &D::critical}},
    {StatKind::CD, {nullptr, &D::CD}},
    {StatKind::Damage_reduction, {nullptr, &D::DEF}},
    {StatKind::Restore_HP, {nullptr, &D::restore_HP}},
    {StatKind::Maximum_HP, {nullptr, &D::maximum_HP}},
    {StatKind::Maximum_speed, {nullptr, &D::maximum_speed}},
    {StatKind::Experience_speed, {nullptr, &D::experience_speed}},
    {StatKind::Percentage_ATK, {nullptr, &D::percentage_ATK}},
    {StatKind::HitNum, {&D::lockn, nullptr}},
    {StatKind::GOLD, {nullptr, &D::gold}},
    {StatKind::SUCKING, {nullptr, &D::sucking}},
    {StatKind::REBOUND, {nullptr, &D::rebound}},
    {StatKind::POINTER, {&D::pointer, nullptr}},
    {StatKind::M_HP, {nullptr, &D::m_HP}},
    {StatKind::PICK_REGION, {nullptr, &D::pick_region}},
    {StatKind::ABI_UP_LV, {&D::abi_upLv, nullptr}},
    {StatKind::SKILL_REDUCE, {&D::skill_reduce, nullptr}},
}};

constexpr bool inEnumerationOrder() {
    for (size_t i = 0; i < kStatFields.size(); ++i) {
        const StatField& f = kStatFields[i].field;
        // Index 0 must hold kind 1, and so on; two swapped rows would send each value to the other
        // stat's property.
        if (kindNumber(kStatFields[i].kind) != static_cast<int>(i) + 1) return false;
        // Equal results mean that both pointers are set or neither is. setStat uses fraction
        // whenever whole is null, so a row with neither would make it write through a null member
        // pointer.
        if ((f.whole == nullptr) == (f.fraction == nullptr)) return false;
    }
    return true;
}
static_assert(inEnumerationOrder(), "one entry per stat kind, in order, each with one property");

}  // namespace

const StatField* statField(int kind) {
    // Kind 23 reads index 22, while 0 and 24 give nullptr.
    if (kind < 1 || kind > static_cast<int>(kStatFields.size())) return nullptr;
    return &kStatFields[static_cast<size_t>(kind - 1)].field;
}

void setStat(AbilityDataClass& data, int kind, double value) {
    const StatField* field = statField(kind);
    if (field == nullptr) return;
    if (field->whole != nullptr) {
        // 2.9 is stored as 2 and -2.9 as -2.
        data.*field->whole = static_cast<int>(value);
    } else {
        data.*field->fraction = value;
    }
}

}  // namespace game
