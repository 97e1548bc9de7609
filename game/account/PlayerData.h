#pragma once

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "game/account/ReplyRecords.h"

namespace game {

// The client's copy of the account as the server last reported it. The server owns all of it; the
// profile is never saved to the device.
class PlayerData {
public:
    using Clock = std::function<std::chrono::system_clock::time_point()>;

    std::string nickName;
    bool isSetName = false;
    int money = 0;
    int headImageId = 0;
    int BattleHero = 0;
    int BattleMapId = 0;
    std::vector<std::shared_ptr<MailItem>> mailDatas;
    static const std::map<int, std::string> idName;
    std::vector<HeadImageData> headList;
    std::vector<HeroNetData> heroList;
    std::vector<int> mapList;
    std::vector<int> achList;
    int MaxAdMoneyNum = 3;
    int adMoneyNum = 0;
    std::chrono::system_clock::time_point adMoneyTime = std::chrono::system_clock::time_point::min();

    // The local clock the day rule reads; tests replace it.
    Clock now = [] { return std::chrono::system_clock::now(); };

    void SetData(std::string nickName, int money, int headImageId, bool isSetName);
    void SetNickName(std::string nickName);
    void SetHeadImageId(int headId) { headImageId = headId; }
    void SetMoney(int value) { money = value; }
    void AddMoney(int num) { money += num; }
    void SetHeadList(std::vector<HeadImageData> list) { headList = std::move(list); }
    void SetHeroList(std::vector<HeroNetData> list) { heroList = std::move(list); }
    void SetMapList(std::vector<int> list) { mapList = std::move(list); }
    void SetAchList(std::vector<int> list) { achList = std::move(list); }
    void SetHeadData(int headID, bool isGet);
    HeroNetData* GetHeroData(int id);
    void updateHero(const HeroNetData& roleData);
    bool isFinishAch(int id) const;
    void SetAdMoneyNum(int v);
    // Gold-for-video rewards taken today; a new day of the month starts again at 0.
    int GetAdMoneyNum();
    void SetMailData(const std::vector<std::shared_ptr<MailItem>>& list);
    std::shared_ptr<MailItem> RefreshMilaData(const std::string& mailId);
    void RefreshMilaDataAll();
    void DelectMilaDataAll() { mailDatas.clear(); }
};

}  // namespace game
