#pragma once

#include "game/data/AbilityDataClass.h"
#include "game/frame/MyGame.h"

namespace game {

using StatKind = MyGame::Ability_type;

// The AbilityDataClass property a stat kind addresses; exactly one of the two is set.
struct StatField {
    int AbilityDataClass::*whole = nullptr;
    double AbilityDataClass::*fraction = nullptr;
};

// The property of stat kind `kind` (the numbers of MyGame::Ability_type, as tables write them);
// nullptr for a number outside 1 to 23.
const StatField* statField(int kind);

// Kinds as tables write them, for ranges such as "8 to 14".
constexpr int kindNumber(StatKind kind) {
    return static_cast<int>(kind);
}

// Replaces the property of `kind` with `value`, truncated toward zero for a whole-number property;
// nothing for an unknown kind.
void setStat(AbilityDataClass& data, int kind, double value);

}  // namespace game
