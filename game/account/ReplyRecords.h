#pragma once

#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace game {

// Small records that server replies are read into. Member names are the reply's JSON keys.

struct HeroNetData {
    int id = 0;
    bool isOpen = false;  // may be bought with gold
    bool isBuy = false;   // owned
};

struct HeadImageData {
    int id = 0;
    int price = 0;
    bool isGet = false;
    bool isUse = false;
};

struct RankItem {
    std::string userId;
    std::string nickname;
    int headImageId = 0;
    int money = 0;
};

struct RewardData {
    int type = 0;
    int subType = 0;
    int num = 0;
    bool isGold() const { return type == 1 && subType == 1; }
};

struct talentNet {
    int id = 0;
    int level = 0;
};

struct MailItem {
    std::string id;
    std::string title;
    std::string content;
    bool isGet = false;
    double createAt = 0.0;    // seconds since 1970-01-01 00:00 UTC
    double expireTime = 0.0;  // same scale
    std::vector<RewardData> rewards;

    // Time left before the mail expires; negative once it has.
    std::chrono::duration<double> SaveTime(std::chrono::system_clock::time_point now) const {
        return std::chrono::duration<double>(expireTime) - now.time_since_epoch();
    }
};

}  // namespace game
