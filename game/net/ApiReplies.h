#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/account/ReplyRecords.h"

namespace game {

// The "data" members each route's caller reads, as records.
struct LoginReply {
    std::string uid;
    std::string token;
    std::string nickname;
    int money = 0;
    int headImageId = 0;
    bool isSetNickname = false;
    int getMoneyNum = 0;
};
struct RoleListReply {
    std::vector<HeroNetData> roleList;
};
struct BuyRoleReply {
    int money = 0;
    HeroNetData roleData;
};
struct HeadImageListReply {
    std::vector<HeadImageData> headImageList;
};
struct NoReply {};
struct MapReply {
    std::vector<int> mapIds;
};
struct AchievementReply {
    std::vector<int> achievementIds;
};
struct CollectionReply {
    std::vector<int> abilityIds;
    std::vector<int> passiveIds;
    std::vector<int> propIds;
};
struct TalentListReply {
    std::vector<talentNet> talentList;
};
struct BuyTalentReply {
    int money = 0;
    int talentId = 0;
    int level = 0;
};
struct MoneyReply {
    int money = 0;
};
struct NicknameReply {
    std::string nickname;
};
struct AdvertisementReply {
    int money = 0;
    int getMoneyNum = 0;
};
struct RankingReply {
    std::vector<RankItem> moneyRankingList;
};
struct MailListReply {
    std::vector<MailItem> mailList;
};
// "reward": an array, a string holding an array's JSON text, an empty string or null; refused when
// its gold adds up beyond an int.
struct RewardReply {
    std::vector<RewardData> reward;
    int gold() const;
};
struct StartBattleReply {
    std::vector<int> abilityIds;
    std::vector<int> passiveIds;
    std::vector<talentNet> talentList;
    int64_t battleId = 0;  // optional: servers that name no battle leave it 0
};

// Each reader fills `out` from a reply's "data"; false when a member is missing or of the wrong
// kind. Integers may come as numbers or as numeric strings.
bool readReply(const nlohmann::json& data, LoginReply& out);
bool readReply(const nlohmann::json& data, RoleListReply& out);
bool readReply(const nlohmann::json& data, BuyRoleReply& out);
bool readReply(const nlohmann::json& data, HeadImageListReply& out);
bool readReply(const nlohmann::json& data, NoReply& out);
bool readReply(const nlohmann::json& data, MapReply& out);
bool readReply(const nlohmann::json& data, AchievementReply& out);
bool readReply(const nlohmann::json& data, CollectionReply& out);
bool readReply(const nlohmann::json& data, TalentListReply& out);
bool readReply(const nlohmann::json& data, BuyTalentReply& out);
bool readReply(const nlohmann::json& data, MoneyReply& out);
bool readReply(const nlohmann::json& data, NicknameReply& out);
bool readReply(const nlohmann::json& data, AdvertisementReply& out);
bool readReply(const nlohmann::json& data, RankingReply& out);
bool readReply(const nlohmann::json& data, MailListReply& out);
bool readReply(const nlohmann::json& data, RewardReply& out);
bool readReply(const nlohmann::json& data, StartBattleReply& out);

}  // namespace game
