#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/frame/Singleton.h"
#include "game/net/GameApi.h"

namespace game {

// One weapon held during a battle. type: 1 gained from an offer or the start, 3 an evolved form.
struct WispSdata {
    int id = 0;
    int lv = 0;
    int type = 0;
    int hurtSum = 0;    // damage of the hero's own entities, whole points
    int startTime = 0;  // battle second when gained
    int endTime = 0;    // battle second when replaced or when the battle ended; 0 while held
};

// One passive held during a battle; type is always 2.
struct PassSdata {
    int id = 0;
    int lv = 0;
    int type = 2;
};

// What happened in one battle, reported to the server at its end. It outlives the battle scene and is
// cleared by the end panel before the next battle.
class StatisticsManager : public Singleton<StatisticsManager> {
public:
    int mapId = 0;
    int heroId = 0;
    int liveTime = 0;
    int goldNum = 0;
    int heroLv = 0;
    int killNum = 0;
    std::map<int, WispSdata> wispDic;
    std::map<int, PassSdata> passDic;
    std::map<int, int> propDic;
    std::vector<int> partnerList;
    std::map<int, int> canDesDic;  // part of the report; nothing fills it
    std::map<int, int> enemyDic;   // part of the report; nothing fills it
    int skillSum = 0;
    bool isKillBoss = false;
    int64_t battleId = 0;  // the battle the start reply opened, named in the report
    // Whole points of health the monsters lost, each hit's fraction dropped as in hurtSum; not part of
    // the report. To the hero's own weapons (what the weapons' hurtSum add up to), and to everything
    // else: partners' weapons, skills, pickups.
    int damageTaken = 0;
    int otherDamageTaken = 0;
    std::map<int, int> partnerDamageTaken;  // of otherDamageTaken, to each partner's weapon by hero id

    // type 1 or 3: a weapon; type 2: a passive; other types are ignored.
    void addNewAbi(int id, int type);
    void upLvAbi(int id, int type, int lv);
    // A weapon replaced by its evolved form.
    void removeAbi(int id, int type);
    void updateAbiHurt(int id, float hurt);
    // A monster lost `hurt` health: to the hero's own weapon `heroWeaponId`, or to anything else when
    // that is 0 (the weapon of partner `partnerId`, when that is not 0).
    void monsterHurt(float hurt, int heroWeaponId, int partnerId = 0);
    void updateProp(int id);

    // Copies the controller's totals, closes the held weapons and sends the report.
    void setEnd();
    // The controller's totals and the joined partners, as the end copies them.
    void copyTotals();
    void setAbiEnd();
    void SendEndData();
    void LogData() const;
    void clearData();

    // The report as the end of a battle sends it, and the same fields as one JSON object in that order.
    BattleReport report() const;
    nlohmann::ordered_json reportJson() const;

private:
    static int currentSecond();
};

}  // namespace game
