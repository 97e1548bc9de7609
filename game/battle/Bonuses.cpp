/*
 * Adds one stat over separate bonus records, read afresh on each call, so a changed record counts
 * at once.
 */
#include "game/battle/Bonuses.h"

#include "game/abilities/AbilityManager.h"
#include "game/abilities/HeroTalentManager.h"
#include "game/abilities/TalentManager.h"

namespace game {

template <typename T>
T passivesAndTalents(T AbilityDataClass::*stat) {
    return AbilityManager::Instance().abilitySysData.*stat + boughtTalents().*stat;
}

template <typename T>
T allBonuses(T AbilityDataClass::*stat) {
    return passivesAndTalents(stat) + heroTalents().*stat;
}

const AbilityDataClass& heroTalents() {
    return HeroTalentManager::Instance().abilitySysData;
}
const AbilityDataClass& boughtTalents() {
    return TalentManager::Instance().abilitySysData;
}

// The template bodies live only in this file, so a stat of a type other than double needs its own
// instantiation here.
template double passivesAndTalents(double AbilityDataClass::*);
template double allBonuses(double AbilityDataClass::*);

}  // namespace game
