#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/net/ApiReplies.h"
#include "game/net/HttpForm.h"

namespace game {

// One battle's report as the end of a battle sends it.
struct BattleReport {
    int mapId = 0;
    int heroId = 0;
    int heroLv = 0;
    int liveTime = 0;
    int money = 0;
    int killNum = 0;
    std::vector<int> partnerList;
    int skillSum = 0;
    nlohmann::json wispDic = nlohmann::json::object();
    nlohmann::json passDic = nlohmann::json::object();
    nlohmann::json propDic = nlohmann::json::object();
    bool isKillBoss = false;
    int64_t battleId = 0;  // from the start reply; 0 when the server gave none

    // The form in the server's field order, JSON fields as compact text, "isKillBoss" as "1" or "0",
    // then "battleId" when there is one.
    HttpForm toForm(const std::string& uid) const;
};

// The login form of a build without the publisher SDK: the fields
// "state" and "uid", each carrying its own name.
HttpForm noSdkLoginForm();

// Every game-server route with its fields, its reply read into records. `done` gets the success flag,
// the reply (defaults on failure) and the raw "data" (for "errCode"), or nothing on transport failure;
// `lost`, where a route takes one, is called then instead. Authenticated routes name the player
// stored under "uid".
namespace GameApi {
template <typename Reply>
using Done = std::function<void(bool success, const Reply& reply, const nlohmann::json* data)>;
using Lost = std::function<void()>;

void role(Done<RoleListReply> done, Lost lost = {});
void buyRole(int roleId, Done<BuyRoleReply> done, Lost lost = {});
void headImage(Done<HeadImageListReply> done, Lost lost = {});
void buyHeadImage(int headImageId, Done<NoReply> done, Lost lost = {});
void useHeadImage(int headImageId, Done<NoReply> done, Lost lost = {});
void map(Done<MapReply> done, Lost lost = {});
void achievement(Done<AchievementReply> done, Lost lost = {});
void collection(Done<CollectionReply> done, Lost lost = {});
void talent(Done<TalentListReply> done, Lost lost = {});
void buyTalent(int talentId, Done<BuyTalentReply> done, Lost lost = {});
void resetTalent(Done<MoneyReply> done, Lost lost = {});
void setNickname(const std::string& nickname, Done<NicknameReply> done, Lost lost = {});
void advertisement(int adId, Done<AdvertisementReply> done);
void moneyRankingList(Done<RankingReply> done, Lost lost = {});
void mailList(Done<MailListReply> done, Lost lost = {});
void getReward(const std::string& mailId, Done<RewardReply> done, Lost lost = {});
void getAllReward(Done<RewardReply> done, Lost lost = {});
void delAllMail(Done<RewardReply> done, Lost lost = {});
void startBattle(Done<StartBattleReply> done, Lost lost = {});
void endBattle(const BattleReport& report, Done<MoneyReply> done);
}  // namespace GameApi

}  // namespace game
