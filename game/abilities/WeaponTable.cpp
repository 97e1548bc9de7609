/*
 * Ties each weapon id to a class name, a pool name and the way its owner starts an attack, all in
 * one constant table. A caller finds the row with weaponEntry and passes it to fireWeapon, which
 * turns the row's call kind into the matching logic call on the weapon. The rows are constants
 * that live as long as the program, so the span and the row pointers handed out stay valid.
 */
#include "game/abilities/WeaponTable.h"

#include <algorithm>

#include "game/abilities/Ability.h"

namespace game {

namespace {

using C = WeaponCall;
// Ids have gaps, so a row's index does not give its id: id 21 sits right after id 18. Lookups must
// compare ids.
constexpr WeaponEntry kWeapons[] = {
    {1, "Whip", "Whip", C::Plain},
    {2, "WhipS", "WhipS", C::Plain},
    {3, "Staff", "Staff", C::First},
    {4, "StaffS", "StaffS", C::First},
    {5, "Doodle", "Doodle", C::First},
    {6, "DoodleS", "DoodleS", C::First},
    {7, "ShieldCap", "", C::Level},
    {8, "ShieldCapS", "", C::Level},
    {9, "Arrows", "Arrows", C::First},
    {10, "ArrowsS", "ArrowsS", C::First},
    {11, "Lightning", "Lightning", C::First},
    {12, "LightningS", "LightningS", C::First},
    {13, "MBook", "MBook", C::First},
    {14, "MBookS", "MBookS", C::First},
    {15, "Hatchet", "Hatchet", C::First},
    {16, "HatchetS", "HatchetS", C::First},
    {17, "Needle", "Needle", C::FirstAtPosition},
    {18, "NeedleS", "NeedleS", C::FirstAtPosition},
    {21, "Cap", "Cap", C::First},
    {22, "CapS", "CapS", C::First},
    {23, "Laurel", "", C::Level},
    {28, "Fireball", "Fireball", C::First},
    {29, "FireballS", "FireballS", C::First},
    {30, "LeftWing", "LeftWing", C::FirstVolley},
    {32, "LeftWingS", "LeftWingS", C::FirstVolley},
};

}  // namespace

std::span<const WeaponEntry> weaponTable() {
    return kWeapons;
}

const WeaponEntry* weaponEntry(int id) {
    auto it = std::find_if(std::begin(kWeapons), std::end(kWeapons),
                           [id](const WeaponEntry& e) { return e.id == id; });
    return it == std::end(kWeapons) ? nullptr : &*it;
}

void fireWeapon(Ability& weapon, const WeaponEntry& entry, engine::Vec3 ownerPosition, int level) {
    switch (entry.call) {
        case WeaponCall::Plain:
            weapon.logic();
            break;
        case WeaponCall::First:
            // The 1 is fixed and does not come from the level argument; a weapon started at level
            // 5 through this row kind still gets logic(1). Only the Level case reads that
            // argument.
            weapon.logic(1);
            break;
        case WeaponCall::FirstVolley:
            weapon.logic(1, 0);
            break;
        case WeaponCall::FirstAtPosition:
            weapon.logic(1, 0.f, ownerPosition);
            break;
        case WeaponCall::Level:
            weapon.logic(level);
            break;
    }
}

}  // namespace game
