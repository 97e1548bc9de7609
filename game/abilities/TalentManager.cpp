#include "game/abilities/TalentManager.h"

#include "game/tables/DbManager.h"

namespace game {

void TalentManager::clearData() {
    AbilityDataClass& d = abilitySysData;
    d.CD = d.DEF = d.restore_HP = d.maximum_HP = d.maximum_speed = d.experience_speed = d.percentage_ATK =
        0.0;
    d.gold = d.sucking = d.rebound = d.m_HP = d.pick_region = 0.0;
    d.pointer = d.abi_upLv = d.skill_reduce = 0;
}

void TalentManager::init(const std::vector<talentNet>& list) {
    talentList = list;
    clearData();
    AbilityDataClass& d = abilitySysData;
    for (const talentNet& talent : list) {
        const TalentClass* record = DbManager::Instance().getTalentClassById(talent.id);
        if (!record) continue;
        const double L = talent.level;
        const double v = record->lvnum;
        const int whole = talent.level * static_cast<int>(v);  // integer kinds truncate the step first
        switch (record->lvkind) {
            case 8:
                d.CD = L * v;
                break;
            case 9:
                d.DEF = L * v;
                break;
            case 10:
                d.restore_HP = L * v;
                break;
            case 11:
                d.maximum_HP = L * v;
                break;
            case 12:
                d.maximum_speed = L * v;
                break;
            case 13:
                d.experience_speed = L * v;
                break;
            case 14:
                d.percentage_ATK = L * v;
                break;
            case 17:
                d.sucking = L * v;
                break;
            case 18:
                d.rebound = L * v;
                break;
            case 19:
                d.pointer = whole;
                break;
            case 20:
                d.m_HP = L * v;
                break;
            case 21:
                d.pick_region = L * v;
                break;
            case 22:
                d.abi_upLv = whole;
                break;
            case 23:
                d.skill_reduce = whole;
                break;
            default:
                break;
        }
    }
}

}  // namespace game
