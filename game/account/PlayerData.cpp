/*
 * Holds the account values that replies write and screens read, with lookups by id over plain
 * lists. Setters replace whole lists, while the update methods change matching entries in place
 * and ignore an id that is not there. The daily video count works as a pair with its time stamp:
 * writing sets both, and reading checks the stamp before it gives the count.
 */
#include "game/account/PlayerData.h"

#include <algorithm>
#include <ctime>

namespace game {
namespace {

int dayOfMonth(std::chrono::system_clock::time_point t) {
    // Real days run from 1 to 31, so 0 differs from today and GetAdMoneyNum resets a count without
    // a stamp.
    if (t == std::chrono::system_clock::time_point::min()) return 0;  // never set: no day matches
    std::time_t seconds = std::chrono::system_clock::to_time_t(t);
    std::tm local{};
    localtime_r(&seconds, &local);
    return local.tm_mday;
}

}  // namespace

const std::map<int, std::string> PlayerData::idName = {
    {1, "阿斩"}, {2, "艾丽莎"}, {3, "莉娜"}, {4, "莎奇拉"}, {5, "麦麦"}, {6, "吉姆利"},
};

void PlayerData::SetData(std::string name, int gold, int headId, bool nameSet) {
    nickName = std::move(name);
    money = gold;
    headImageId = headId;
    isSetName = nameSet;
}

void PlayerData::SetNickName(std::string name) {
    nickName = std::move(name);
    isSetName = true;
}

void PlayerData::SetHeadData(int headID, bool isGet) {
    for (auto& head : headList) {
        if (head.id == headID) head.isGet = isGet;
    }
}

HeroNetData* PlayerData::GetHeroData(int id) {
    auto it =
        std::find_if(heroList.begin(), heroList.end(), [id](const HeroNetData& h) { return h.id == id; });
    // The pointer leads into heroList itself, so it must not be kept across a SetHeroList.
    return it != heroList.end() ? &*it : nullptr;
}

void PlayerData::updateHero(const HeroNetData& roleData) {
    if (HeroNetData* hero = GetHeroData(roleData.id)) {
        hero->isBuy = roleData.isBuy;
        hero->isOpen = roleData.isOpen;
    }
}

bool PlayerData::isFinishAch(int id) const {
    return std::find(achList.begin(), achList.end(), id) != achList.end();
}

void PlayerData::SetAdMoneyNum(int v) {
    adMoneyNum = v;
    // The stamp must move with the count: a count of 2 stored on the 5th reads as 2 that day and
    // as 0 on the 6th.
    adMoneyTime = now();
}

int PlayerData::GetAdMoneyNum() {
    if (dayOfMonth(adMoneyTime) != dayOfMonth(now())) {
        adMoneyNum = 0;
        return 0;
    }
    return adMoneyNum;
}

void PlayerData::SetMailData(const std::vector<std::shared_ptr<MailItem>>& list) {
    mailDatas.clear();
    mailDatas.insert(mailDatas.end(), list.begin(), list.end());
}

std::shared_ptr<MailItem> PlayerData::RefreshMilaData(const std::string& mailId) {
    for (auto& mail : mailDatas) {
        if (mail && mail->id == mailId) {
            // Entries are shared pointers, so other holders of this mail see the flag too.
            mail->isGet = true;
            return mail;
        }
    }
    return nullptr;
}

void PlayerData::RefreshMilaDataAll() {
    for (auto& mail : mailDatas) {
        if (mail) mail->isGet = true;
    }
}

}  // namespace game
