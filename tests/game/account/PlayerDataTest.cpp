/*
 * Checks the player's profile as plain data in memory: defaults, the daily count of video rewards,
 * and the updates of portraits, heroes and mails by id. The reward count depends on the time, so
 * its test replaces the `now` function of the profile with a clock it sets itself.
 */
#include "game/account/PlayerData.h"

#include <gtest/gtest.h>

namespace game {
namespace {

using namespace std::chrono;

// Builds a time from local calendar fields, counting years from 1900 and months from 0 as
// `std::tm` does. The -1 lets `mktime` work out daylight saving for that date.
system_clock::time_point localDay(int year, int month, int day, int hour = 12) {
    std::tm t{};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_isdst = -1;
    return system_clock::from_time_t(std::mktime(&t));
}

TEST(PlayerData, ANewProfileIsEmptyWithThreeVideoRewardsADay) {
    PlayerData p;
    EXPECT_EQ(p.nickName, "");
    EXPECT_FALSE(p.isSetName);
    EXPECT_EQ(p.money, 0);
    EXPECT_EQ(p.MaxAdMoneyNum, 3);
    EXPECT_EQ(p.GetAdMoneyNum(), 0);
    EXPECT_TRUE(p.heroList.empty());
}

TEST(PlayerData, SettingTheNicknameMarksItChosen) {
    PlayerData p;
    p.SetNickName("小勇");
    EXPECT_EQ(p.nickName, "小勇");
    EXPECT_TRUE(p.isSetName);
}

TEST(PlayerData, VideoRewardCountResetsOnADifferentDayOfTheMonthOnly) {
    PlayerData p;
    auto clock = localDay(2026, 12, 23, 9);
    // Captures the clock by reference, so each assignment to `clock` below moves the profile's
    // time.
    p.now = [&] { return clock; };
    p.SetAdMoneyNum(2);

    clock = localDay(2026, 12, 23, 23);
    EXPECT_EQ(p.GetAdMoneyNum(), 2);
    clock = localDay(2027, 1, 23, 10);  // another month, same day of the month: still counts
    EXPECT_EQ(p.GetAdMoneyNum(), 2);
    clock = localDay(2027, 1, 24, 10);
    // Reading on another day sets the count to 0 but leaves the stored time alone; only setting
    // the count renews it.
    EXPECT_EQ(p.GetAdMoneyNum(), 0);
    clock = localDay(2027, 1, 23, 11);  // the stored time stayed: back on its day the count stays 0
    EXPECT_EQ(p.GetAdMoneyNum(), 0);
    p.SetAdMoneyNum(1);
    EXPECT_EQ(p.GetAdMoneyNum(), 1);
}

// Id 1 is in the list twice and both records change. An id that is not there changes nothing.
TEST(PlayerData, PortraitOwnershipIsSetOnEveryRecordWithThatId) {
    PlayerData p;
    p.SetHeadList({{1, 100, false, false}, {2, 200, false, false}, {1, 100, false, false}});
    p.SetHeadData(1, true);
    EXPECT_TRUE(p.headList[0].isGet);
    EXPECT_FALSE(p.headList[1].isGet);
    EXPECT_TRUE(p.headList[2].isGet);
    p.SetHeadData(9, true);
    EXPECT_FALSE(p.headList[1].isGet);
}

TEST(PlayerData, HeroUpdatesReachTheFirstRecordOfThatIdOnly) {
    PlayerData p;
    p.SetHeroList({{1, true, true}, {2, true, false}});
    p.updateHero({2, true, true});
    EXPECT_TRUE(p.GetHeroData(2)->isBuy);
    // An unknown id is ignored, not added: the list keeps its two heroes.
    p.updateHero({7, true, true});
    EXPECT_EQ(p.GetHeroData(7), nullptr);
    EXPECT_EQ(p.heroList.size(), 2u);
}

// Adding to the reply afterwards doesn't reach the profile, but marking a mail does reach the
// caller's object. `RefreshMilaData` looks the mail up by id, marks it and returns that same
// pointer, or null without marking any.
TEST(PlayerData, MailListIsCopiedButTheMailsAreShared) {
    PlayerData p;
    auto mail = std::make_shared<MailItem>();
    mail->id = "m1";
    std::vector<std::shared_ptr<MailItem>> reply{mail};
    p.SetMailData(reply);
    reply.push_back(std::make_shared<MailItem>());
    EXPECT_EQ(p.mailDatas.size(), 1u);

    EXPECT_EQ(p.RefreshMilaData("nope"), nullptr);
    EXPECT_FALSE(mail->isGet);
    EXPECT_EQ(p.RefreshMilaData("m1"), mail);
    EXPECT_TRUE(mail->isGet);
    p.DelectMilaDataAll();
    EXPECT_TRUE(p.mailDatas.empty());
}

}  // namespace
}  // namespace game
