/*
 * Collects what happens in a battle and turns it into the report sent at its end. During play,
 * weapons, passives, pickups and damage are recorded in maps keyed by id. setEnd then copies the
 * controller's totals, closes the weapons still held and sends the result, in that order, since
 * the report is built from these fields. The server's reply updates the player's money.
 */
#include "game/battle/StatisticsManager.h"

#include <string>

#include "engine/core/Log.h"
#include "game/battle/gameManager.h"
#include "game/frame/GameEntry.h"
#include "game/net/ReportDelivery.h"
#include "game/skills/PartnerManager.h"

namespace game {

// In the report, records are objects with their fields in declaration order.
template <typename Json>
void to_json(Json& j, const WispSdata& w) {
    // Declaration order survives only in ordered_json; plain nlohmann::json sorts object keys by
    // name.
    j = Json{{"id", w.id},
             {"lv", w.lv},
             {"type", w.type},
             {"hurtSum", w.hurtSum},
             {"startTime", w.startTime},
             {"endTime", w.endTime}};
}

template <typename Json>
void to_json(Json& j, const PassSdata& p) {
    j = Json{{"id", p.id}, {"lv", p.lv}, {"type", p.type}};
}

namespace {

bool isWeapon(int type) {
    return type == 1 || type == 3;
}

// A map of records or counts as a JSON object keyed by the id in decimal.
template <typename Json, typename Value>
Json byId(const std::map<int, Value>& dic) {
    // JSON keys must be strings, so the order depends on the type: ordered_json keeps the map's
    // numeric order, while plain json sorts as text and puts "10" before "2".
    Json out = Json::object();
    for (const auto& [id, value] : dic)
        out[std::to_string(id)] = value;
    return out;
}

}  // namespace

// Battle time in whole seconds, or 0 when there is no controller.
int StatisticsManager::currentSecond() {
    return gameManager::Instance != nullptr ? gameManager::Instance->gameTime : 0;
}

// Gaining an id again replaces its record, so level, damage and start time begin anew.
void StatisticsManager::addNewAbi(int id, int type) {
    if (isWeapon(type)) {
        wispDic[id] = WispSdata{id, 1, type, 0, currentSecond(), 0};
    } else if (type == 2) {
        passDic[id] = PassSdata{id, 1, 2};
    }
}

// Ids that were never added are ignored; no record is created for them.
void StatisticsManager::upLvAbi(int id, int type, int lv) {
    if (isWeapon(type)) {
        if (auto it = wispDic.find(id); it != wispDic.end()) it->second.lv = lv;
    } else if (type == 2) {
        if (auto it = passDic.find(id); it != passDic.end()) it->second.lv = lv;
    }
}

// The record stays in the map with its end time set, so the replaced weapon and its damage still
// reach the report. Passives have no end time and are left alone.
void StatisticsManager::removeAbi(int id, int type) {
    if (!isWeapon(type)) return;
    if (auto it = wispDic.find(id); it != wispDic.end()) it->second.endTime = currentSecond();
}

void StatisticsManager::updateAbiHurt(int id, float hurt) {
    // The fraction is dropped for each hit, not from the sum: two hits of 12.9 add 24, not 25.
    if (auto it = wispDic.find(id); it != wispDic.end()) it->second.hurtSum += static_cast<int>(hurt);
}

// Each hit goes to exactly one of the two totals. A partner's hit counts in otherDamageTaken and
// again under that partner's id, so adding the partner map to the totals would count it twice.
void StatisticsManager::monsterHurt(float hurt, int heroWeaponId, int partnerId) {
    if (heroWeaponId == 0) {
        otherDamageTaken += static_cast<int>(hurt);
        if (partnerId != 0) partnerDamageTaken[partnerId] += static_cast<int>(hurt);
        return;
    }
    damageTaken += static_cast<int>(hurt);
    updateAbiHurt(heroWeaponId, hurt);
}

void StatisticsManager::updateProp(int id) {
    // The first pickup of an id creates its entry at 0 before the increment.
    ++propDic[id];
}

void StatisticsManager::setEnd() {
    copyTotals();
    setAbiEnd();
    SendEndData();
}

// Without a controller the earlier totals are kept; the partner list is copied either way.
void StatisticsManager::copyTotals() {
    if (gameManager* gm = gameManager::Instance) {
        heroId = gm->heroId;
        heroLv = gm->level;
        liveTime = gm->gameTime;
        goldNum = gm->oneGameGoldNum;
        killNum = gm->destroyEnemyCnt;
    }
    partnerList = PartnerManager::Instance().partnerList;
}

void StatisticsManager::setAbiEnd() {
    const int now = currentSecond();
    for (auto& [id, w] : wispDic) {
        // An end time of 0 marks a weapon still held. Those replaced earlier keep the second at
        // which they were replaced.
        if (w.endTime == 0) w.endTime = now;
    }
}

// Builds the structure that is actually sent. It carries battleId, which reportJson leaves out,
// while canDesDic and enemyDic appear only there.
BattleReport StatisticsManager::report() const {
    BattleReport r;
    r.mapId = mapId;
    r.heroId = heroId;
    r.heroLv = heroLv;
    r.liveTime = liveTime;
    r.money = goldNum;
    r.killNum = killNum;
    r.partnerList = partnerList;
    r.skillSum = skillSum;
    r.wispDic = byId<nlohmann::json>(wispDic);
    r.passDic = byId<nlohmann::json>(passDic);
    r.propDic = byId<nlohmann::json>(propDic);
    r.isKillBoss = isKillBoss;
    r.battleId = battleId;
    return r;
}

// The order of these assignments is the order of the fields in the output, so moving a line
// changes the text produced.
nlohmann::ordered_json StatisticsManager::reportJson() const {
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    out["mapId"] = mapId;
    out["heroId"] = heroId;
    out["heroLv"] = heroLv;
    out["liveTime"] = liveTime;
    out["money"] = goldNum;
    out["killNum"] = killNum;
    out["partnerList"] = partnerList;
    out["skillSum"] = skillSum;
    out["wispDic"] = byId<nlohmann::ordered_json>(wispDic);
    out["passDic"] = byId<nlohmann::ordered_json>(passDic);
    out["propDic"] = byId<nlohmann::ordered_json>(propDic);
    out["canDesDic"] = byId<nlohmann::ordered_json>(canDesDic);
    out["enemyDic"] = byId<nlohmann::ordered_json>(enemyDic);
    // Written as the string "1" or "0", whereas BattleReport takes the bool itself.
    out["isKillBoss"] = isKillBoss ? "1" : "0";
    return out;
}

void StatisticsManager::SendEndData() {
    engine::Log::info("SendEndData 00000000000");
    // The callback captures nothing, so clearing the statistics before the reply arrives does not
    // affect it. A failed send leaves the money as it was.
    ReportDelivery::send(report(), [](bool success, const MoneyReply& reply, const nlohmann::json* data) {
        if (!success) return;
        engine::Log::info("{}", data != nullptr ? data->dump() : std::string("{}"));
        engine::Log::info("{}", reply.money);
        // The reply's amount is passed on as it is; the battle's gold is not added here.
        if (GameEntry::PlayerData) GameEntry::PlayerData->SetMoney(reply.money);
        engine::Log::info("SendEndData 111111111111");
    });
}

void StatisticsManager::LogData() const {
    using engine::Log;
    Log::info("LogData == start");
    Log::info("mapId == {}", mapId);
    Log::info("liveTime == {}", liveTime);
    Log::info("heroId == {}", heroId);
    Log::info("goldNum == {}", goldNum);
    Log::info("heroLv == {}", heroLv);
    Log::info("killNum == {}", killNum);
    Log::info("skillSum == {}", skillSum);
    Log::info("wispDic == ");
    for (const auto& [id, w] : wispDic) {
        Log::info("id == {}", w.id);
        Log::info("lv == {}", w.lv);
        Log::info("type == {}", w.type);
        Log::info("hurtSum == {}", w.hurtSum);
        Log::info("startTime == {}", w.startTime);
        Log::info("endTime == {}", w.endTime);
    }
    Log::info("passDic == ");
    for (const auto& [id, p] : passDic) {
        Log::info("id == {}", p.id);
        Log::info("lv == {}", p.lv);
        Log::info("type == {}", p.type);
    }
    Log::info("propDic == ");
    for (const auto& [id, n] : propDic) {
        Log::info("id == {}", id);
        Log::info("num == {}", n);
    }
    Log::info("partnerList == ");
    for (int id : partnerList)
        Log::info("id == {}", id);
    // Both maps have the same shape, so one loop prints them; the pairs hold pointers to avoid
    // copying the maps.
    for (const auto& [name, dic] : {std::pair{"canDesDic", &canDesDic}, std::pair{"enemyDic", &enemyDic}}) {
        Log::info("{} == ", name);
        for (const auto& [id, value] : *dic) {
            Log::info("id == {}", id);
            Log::info("Value == {}", value);
        }
    }
    Log::info("LogData == end");
}

void StatisticsManager::clearData() {
    *this = StatisticsManager();
}

}  // namespace game
