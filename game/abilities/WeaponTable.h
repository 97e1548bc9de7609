#pragma once

#include <span>
#include <string_view>

#include "engine/core/Math.h"

namespace game {

class Ability;

// How an owner starts one attack of a weapon.
enum class WeaponCall {
    Plain,            // logic()
    First,            // logic(1)
    FirstVolley,      // logic(1, 0)
    FirstAtPosition,  // logic(1, 0, owner position)
    Level,            // logic(level), on gain and level-up: the guarding weapons built on the owner
};

struct WeaponEntry {
    int id = 0;
    std::string_view className;
    std::string_view poolName;  // empty for the guarding weapons, which are children of their owner
    WeaponCall call = WeaponCall::Plain;
};

// Every weapon id that has a behaviour, in id order.
std::span<const WeaponEntry> weaponTable();
// The row of weapon `id`; nullptr for ids without a weapon (19, 20, 24 to 27, 31, ...): such a weapon
// never fires.
const WeaponEntry* weaponEntry(int id);
// The owner's call of the table for a pooled weapon entity. Guarding weapons take their level.
void fireWeapon(Ability& weapon, const WeaponEntry& entry, engine::Vec3 ownerPosition, int level = 1);

}  // namespace game
