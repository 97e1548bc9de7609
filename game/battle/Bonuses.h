#pragma once

#include "game/data/AbilityDataClass.h"

namespace game {

// Sums of one stat over the battle's bonus records: the owned passives, the bought talents and the
// hero's innate talent. Each rule names which of them it adds.
template <typename T>
T passivesAndTalents(T AbilityDataClass::*stat);
template <typename T>
T allBonuses(T AbilityDataClass::*stat);
// The hero talents alone (critical chance, extra knock-back) and the bought talents alone.
const AbilityDataClass& heroTalents();
const AbilityDataClass& boughtTalents();

extern template double passivesAndTalents(double AbilityDataClass::*);
extern template double allBonuses(double AbilityDataClass::*);

}  // namespace game
