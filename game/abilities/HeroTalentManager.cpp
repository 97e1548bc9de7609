#include "game/abilities/HeroTalentManager.h"

#include <cmath>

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
    const double d = hero->dinum;
    AbilityDataClass& s = abilitySysData;
    switch (hero->dikind) {
        case 1:
            s.ATK = static_cast<int>(d);
            break;
        case 4:
            s.repulsion_distance = d;
            break;
        case 5:
            s.weapons_num = static_cast<int>(d);
            break;
        case 6:
            s.weapon_range = d / 100.0;
            break;
        case 7:
            s.critical = percentPoints(d);
            break;
        case 8:
            s.CD = d;
            break;
        case 9:
            s.DEF = d;
            break;
        case 10:
            s.restore_HP = d;
            break;
        case 11:
            s.maximum_HP = d;
            break;
        case 12:
            s.maximum_speed = d;
            break;
        case 13:
            s.experience_speed = d;
            break;
        case 14:
            s.percentage_ATK = d;
            break;
        default:
            break;  // 2, 3 and anything outside 1..14 grant nothing
    }
}

}  // namespace game
