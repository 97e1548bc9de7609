#include "game/abilities/HeroTalentManager.h"

#include <cmath>

#include "game/abilities/StatFields.h"
#include "game/tables/DbManager.h"

namespace game {

namespace {

// Whole percent points of a fraction: 0.29 is 29, though 0.29 * 100 is a hair below it in binary.
int percentPoints(double fraction) {
    const double points = fraction * 100.0;
    return static_cast<int>(std::trunc(points + std::copysign(1e-9, points)));
}

}  // namespace

void HeroTalentManager::init() {
    // Every property a grant can set, critical and knock-back included, so that one battle's hero
    // or partners leave nothing behind for the next.
    abilitySysData = AbilityDataClass{};
}

void HeroTalentManager::addHeroTalent(int id) {
    const HeroClass* hero = DbManager::Instance().getHeroDataById(id);
    if (!hero) return;
    const int kind = hero->dikind;
    // Kinds 2 and 3 and anything outside 1..14 grant nothing.
    if (kind < kindNumber(StatKind::ATK) || kind > kindNumber(StatKind::Percentage_ATK)) return;
    if (kind == kindNumber(StatKind::ATK_Interval_time) || kind == kindNumber(StatKind::Duration_time))
        return;
    double value = hero->dinum;
    if (kind == kindNumber(StatKind::Weapon_range)) value /= 100.0;            // written in percent
    if (kind == kindNumber(StatKind::Critical)) value = percentPoints(value);  // kept in whole points
    setStat(abilitySysData, kind, value);
}

}  // namespace game
