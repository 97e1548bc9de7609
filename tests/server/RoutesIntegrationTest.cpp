/*
 * Drives the client's API calls against a real server process and checks both the replies and what
 * the client stores from them. A test starts logged in to the development account with 500 gold,
 * and its calls build on each other, so the expected balances are running totals. Two kinds of
 * failure are told apart: a request refused with HTTP 401 never reaches its callback, so called
 * stays false, while a refusal under the game's rules arrives as a reply with success false and an
 * error code. To change accounts, deviceLogin fetches a uid and token and actAs makes them the
 * ones the next calls send.
 */
#include "engine/core/Log.h"
#include "game/ui/menu/LoginCtrl.h"
#include "tests/server/ClientFixture.h"

namespace game::testing {
namespace {

namespace err = api::err;

// The battles of these tests take no real time: the server allows their reports any length.
class RoutesTest : public ClientFixture {
protected:
    std::vector<std::string> serverArgs() override {
        // 100,000 seconds is more than 27 hours, far beyond the length of a test run.
        return economyWith([](nlohmann::json& rules) { rules["battle"]["clockSlackSeconds"] = 100'000; });
    }
};

TEST_F(RoutesTest, StartUpLogsInAndFillsTheProfileWithoutLoggingTheToken) {
    EXPECT_EQ(GameEntry::PlayerData->nickName, "勇者");
    EXPECT_EQ(GameEntry::PlayerData->money, 500);
    EXPECT_EQ(GameEntry::PlayerData->headImageId, 1);
    EXPECT_FALSE(GameEntry::PlayerData->isSetName);
    EXPECT_EQ(storedUid(), "10001");
    // 64 characters at four bits each hold the 256 bits.
    EXPECT_EQ(storedToken().size(), 64u);  // 256 random bits

    // The same device logs in to the same account with a new token; the old one stops working.
    const std::string oldToken = storedToken();
    engine::LogCapture log;
    app->world().loadSceneNow(kStartScene);  // only rebuilds the menus: no second login
    EXPECT_TRUE(runUntilIdle());
    EXPECT_EQ(storedToken(), oldToken);
    // Two logins in a row: the second makes the first one's token stale, and that stale token is
    // the one used below. Both must name the same account for this to show a replaced token and
    // not a foreign one.
    auto again = deviceLogin("device-0123456789abcdef");
    auto sameDevice = deviceLogin("device-0123456789abcdef");
    EXPECT_EQ(again.first, sameDevice.first);
    actAs(again);
    EXPECT_FALSE(call<RoleListReply>([](auto done) { GameApi::role(done); }).called);
    EXPECT_TRUE(log.contains("request.error HTTP 401"));
    // The refusal is logged, but neither the stale token nor the live one may appear in the log.
    EXPECT_FALSE(log.contains(again.second));
    EXPECT_FALSE(log.contains(sameDevice.second));
}

TEST_F(RoutesTest, ThePublisherFormLogsTheDeviceInToItsOwnAccount) {
    const std::string devUid = storedUid();
    HttpForm form;  // as the publisher SDK hands it over
    form.AddField(std::string(api::key::openId), "publisher-device-0000000001");
    form.AddField(std::string(api::key::token), "token");
    // Both accounts start with 500 gold, so the old balance is cleared first. Otherwise the check
    // for 500 below would pass even if the new login had loaded nothing.
    GameEntry::PlayerData->SetMoney(0);
    GameEntry::Instance->SDKLoginFinish(&form);
    ASSERT_TRUE(runUntilIdle());
    EXPECT_NE(storedUid(), devUid);
    EXPECT_EQ(GameEntry::PlayerData->money, 500);
    // A call that needs the new credentials shows that the stored uid and token belong together.
    EXPECT_TRUE(call<MailListReply>([](auto done) { GameApi::mailList(done); }).success);
}

// The server hands out no account here, which shows as an empty uid.
TEST_F(RoutesTest, ATooShortDeviceIdIsRefused) {
    auto login = deviceLogin("short");
    EXPECT_TRUE(login.first.empty());
}

TEST_F(RoutesTest, TheAccountLoginsFormWithoutCredentialsReachesTheDevelopmentAccount) {
    const std::string devUid = storedUid();
    std::string body;
    // The callback only keeps the raw body, so nothing is stored until ParserLogin is given it
    // below. The body is captured by reference and may be read only after runUntilIdle has let the
    // request finish.
    HttpHelp::HttpPost(GameEntry::BaseUrl + std::string(api::route::accountLogin), noSdkLoginForm(),
                       [&body](const engine::HttpResult& request) { body = request.body; });
    ASSERT_TRUE(runUntilIdle());
    ASSERT_TRUE(LoginCtrl::Instance().ParserLogin(body)) << body;
    EXPECT_EQ(storedUid(), devUid);
    EXPECT_EQ(storedToken().size(), 64u);
    // Storing a token of the right length is not enough: this call shows that the server accepts
    // it.
    EXPECT_TRUE(call<MapReply>([](auto done) { GameApi::map(done); }).success);
}

// The balance runs 500, 800 with the mail, 0 after the hero, 1220 after the battle, then 1020, 920
// and 720 as the head image and two talent levels are paid for, and back to 1020 when the talents
// are reset. Moving or adding a purchase shifts each later figure.
TEST_F(RoutesTest, PurchasesSpendGoldOnlyWhenItCovers) {
    auto hero = call<BuyRoleReply>([](auto done) { GameApi::buyRole(2, done); });  // 800 > 500
    EXPECT_TRUE(hero.called);
    EXPECT_FALSE(hero.success);
    EXPECT_EQ(hero.errCode(), err::notEnoughGold);
    EXPECT_EQ(NetworkFunc::ParserErrorCode(hero.errCode()), "金币不足");

    auto mail = call<MailListReply>([](auto done) { GameApi::mailList(done); });
    // Asserted, not just expected, because the next line indexes the first mail.
    ASSERT_EQ(mail.reply.mailList.size(), 1u);
    call<RewardReply>([&](auto done) { GameApi::getReward(mail.reply.mailList[0].id, done); });  // +300

    hero = call<BuyRoleReply>([](auto done) { GameApi::buyRole(2, done); });
    ASSERT_TRUE(hero.success);
    EXPECT_EQ(hero.reply.money, 0);
    EXPECT_EQ(hero.reply.roleData.id, 2);
    EXPECT_TRUE(hero.reply.roleData.isBuy);
    // An owned hero and hero 7 get the same code. The balance is 0 by now, yet the answer for the
    // owned hero is notForSale and not notEnoughGold.
    EXPECT_EQ(call<BuyRoleReply>([](auto done) { GameApi::buyRole(2, done); }).errCode(), err::notForSale);
    EXPECT_EQ(call<BuyRoleReply>([](auto done) { GameApi::buyRole(7, done); }).errCode(), err::notForSale);
    auto roles = call<RoleListReply>([](auto done) { GameApi::role(done); });
    ASSERT_EQ(roles.reply.roleList.size(), 10u);
    EXPECT_TRUE(roles.reply.roleList[1].isBuy);

    // With 0 gold even the cheapest of these steps is refused; both succeed below once the battle
    // has paid out.
    EXPECT_EQ(call<NoReply>([](auto done) { GameApi::buyHeadImage(2, done); }).errCode(), err::notEnoughGold);
    EXPECT_EQ(call<BuyTalentReply>([](auto done) { GameApi::buyTalent(1, done); }).errCode(),
              err::notEnoughGold);

    // A battle must be open before endBattle is accepted, so the start has to come first.
    ASSERT_TRUE(call<StartBattleReply>([](auto done) { GameApi::startBattle(done); }).success);
    auto won = call<MoneyReply>([](auto done) { GameApi::endBattle(shortWin(), done); });
    ASSERT_TRUE(won.success);
    EXPECT_EQ(won.reply.money, 120 + 300 + 800);  // battle gold, first win, boss of map 1

    EXPECT_TRUE(call<NoReply>([](auto done) { GameApi::buyHeadImage(2, done); }).success);  // -200
    EXPECT_EQ(call<NoReply>([](auto done) { GameApi::buyHeadImage(2, done); }).errCode(),
              err::headImageOwned);
    // Image 3 exists but was not bought, while 99 does not exist; the two cases have separate
    // codes.
    EXPECT_EQ(call<NoReply>([](auto done) { GameApi::useHeadImage(3, done); }).errCode(),
              err::headImageNotOwned);
    EXPECT_EQ(call<NoReply>([](auto done) { GameApi::useHeadImage(99, done); }).errCode(),
              err::headImageUnknown);
    EXPECT_TRUE(call<NoReply>([](auto done) { GameApi::useHeadImage(2, done); }).success);
    auto heads = call<HeadImageListReply>([](auto done) { GameApi::headImage(done); });
    ASSERT_EQ(heads.reply.headImageList.size(), 6u);
    EXPECT_TRUE(heads.reply.headImageList[1].isGet);
    // Buying alone makes the image owned; it is the useHeadImage call above that puts it in use.
    EXPECT_TRUE(heads.reply.headImageList[1].isUse);

    auto talent = call<BuyTalentReply>([](auto done) { GameApi::buyTalent(1, done); });  // -100
    ASSERT_TRUE(talent.success);
    EXPECT_EQ(talent.reply.level, 1);
    EXPECT_EQ(talent.reply.money, 1220 - 200 - 100);
    // The second level costs twice the first, so the two levels take 300 in all and the reset has
    // to give back 300.
    talent = call<BuyTalentReply>([](auto done) { GameApi::buyTalent(1, done); });  // -200
    EXPECT_EQ(talent.reply.level, 2);
    auto levels = call<TalentListReply>([](auto done) { GameApi::talent(done); });
    ASSERT_EQ(levels.reply.talentList.size(), 1u);
    EXPECT_EQ(levels.reply.talentList[0].level, 2);
    auto reset = call<MoneyReply>([](auto done) { GameApi::resetTalent(done); });
    EXPECT_EQ(reset.reply.money, 1220 - 200);  // both levels refunded
    // After a reset a talent disappears from the list; it does not stay there at level 0.
    EXPECT_TRUE(call<TalentListReply>([](auto done) { GameApi::talent(done); }).reply.talentList.empty());
}

TEST_F(RoutesTest, NicknamesFollowTheRules) {
    struct Case {
        const char* name;
        int errCode;  // 0: accepted
    } cases[] = {
        {"阿斩", 0},
        {"剑客Ace", 0},
        {"", err::nicknameInvalid},
        {"abc", err::nicknameInvalid},
        {"一二三四五六七", err::nicknameInvalid},
        {"官方客服", err::nicknameForbidden},
        {"我是GM", err::nicknameForbidden},
        // The ways round the word list: hidden characters inside, look-alike letters, a reversed word.
        {"官\u200B方", err::nicknameInvalid},
        {"我是ＧＭ", err::nicknameForbidden},
        {"我是ｇｍ", err::nicknameForbidden},
        {"\u202E方官", err::nicknameInvalid},
    };
    // The cases share one account, so each accepted name replaces the one before. A refusal must
    // still arrive as a reply, and errCode is 0 on success, which lets one comparison serve both
    // outcomes.
    for (const auto& c : cases) {
        auto got = call<NicknameReply>([&](auto done) { GameApi::setNickname(c.name, done); });
        ASSERT_TRUE(got.called) << c.name;
        EXPECT_EQ(got.success, c.errCode == 0) << c.name;
        EXPECT_EQ(got.errCode(), c.errCode) << c.name;
        if (c.errCode == 0) {
            EXPECT_EQ(got.reply.nickname, c.name);
        }
    }
    EXPECT_EQ(NetworkFunc::ParserErrorCode(err::nicknameForbidden), "昵称包含敏感词汇，请重新输入");
    auto rank = call<RankingReply>([](auto done) { GameApi::moneyRankingList(done); });
    ASSERT_EQ(rank.reply.moneyRankingList.size(), 1u);
    // The last accepted name is still in place, so none of the refused ones after it was saved.
    EXPECT_EQ(rank.reply.moneyRankingList[0].nickname, "剑客Ace");
}

TEST_F(RoutesTest, MailGoldIsGrantedOnceAndDeletingGrantsWhatWasLeft) {
    auto list = call<MailListReply>([](auto done) { GameApi::mailList(done); }).reply.mailList;
    ASSERT_EQ(list.size(), 1u);
    EXPECT_FALSE(list[0].isGet);
    EXPECT_GT(list[0].expireTime, list[0].createAt);
    auto first = call<RewardReply>([&](auto done) { GameApi::getReward(list[0].id, done); });
    // Claiming again is not an error: it succeeds and grants 0, so a repeated request can't pay
    // twice.
    auto second = call<RewardReply>([&](auto done) { GameApi::getReward(list[0].id, done); });
    EXPECT_EQ(first.reply.gold(), 300);
    EXPECT_TRUE(second.success);
    EXPECT_EQ(second.reply.gold(), 0);
    EXPECT_EQ(call<RewardReply>([](auto done) { GameApi::getAllReward(done); }).reply.gold(), 0);
    EXPECT_EQ(call<RewardReply>([](auto done) { GameApi::getReward("999", done); }).errCode(),
              err::unknownId);
    EXPECT_TRUE(call<MailListReply>([](auto done) { GameApi::mailList(done); }).reply.mailList[0].isGet);

    // Admin mail, to this player and to everyone, through the same binary.
    EXPECT_EQ(server->admin({"send-mail", "--uid", storedUid(), "--gold", "70", "--title", "补偿"}), 0);
    // The command runs as a separate process on the same database while the server is up, and the
    // server's next mail list must already show its mail.
    EXPECT_EQ(server->admin({"send-mail", "--all", "--gold", "5"}), 0);
    // An unknown uid makes the command fail, and it leaves no mail behind: the list below holds
    // the first mail and the two just sent.
    EXPECT_NE(server->admin({"send-mail", "--uid", "424242", "--gold", "5"}), 0);
    EXPECT_EQ(call<MailListReply>([](auto done) { GameApi::mailList(done); }).reply.mailList.size(), 3u);
    auto deleted = call<RewardReply>([](auto done) { GameApi::delAllMail(done); });
    // 70 + 5 from the two unclaimed mails. The 300 of the first mail was claimed earlier and is
    // not paid again.
    EXPECT_EQ(deleted.reply.gold(), 75);
    EXPECT_TRUE(call<MailListReply>([](auto done) { GameApi::mailList(done); }).reply.mailList.empty());
    // No talent was bought, so the reset refunds nothing and simply reports the balance: 875.
    EXPECT_EQ(call<MoneyReply>([](auto done) { GameApi::resetTalent(done); }).reply.money, 500 + 300 + 75);
}

TEST_F(RoutesTest, TheRankingListsTheRichestFirst) {
    // Taken before actAs replaces the stored credentials, since this account is needed again
    // below.
    auto devPlayer = std::make_pair(storedUid(), storedToken());
    auto poor = deviceLogin("poor-device-0000000001");
    actAs(poor);
    ASSERT_TRUE(call<NoReply>([](auto done) { GameApi::buyHeadImage(3, done); }).success);  // 500 - 400
    actAs(devPlayer);
    auto list = call<MailListReply>([](auto done) { GameApi::mailList(done); }).reply.mailList;
    call<RewardReply>([&](auto done) { GameApi::getReward(list[0].id, done); });  // 800
    // This login only creates the account; the calls that follow still act as the development
    // player.
    auto middle = deviceLogin("middle-device-00000001");                          // 500

    auto rank = call<RankingReply>([](auto done) { GameApi::moneyRankingList(done); }).reply.moneyRankingList;
    ASSERT_EQ(rank.size(), 3u);
    EXPECT_EQ(rank[0].userId, devPlayer.first);
    EXPECT_EQ(rank[0].money, 800);
    // The middle account was created after the poor one, so this order can come only from the gold
    // and not from the order of creation.
    EXPECT_EQ(rank[1].userId, middle.first);
    EXPECT_EQ(rank[2].userId, poor.first);
    EXPECT_EQ(rank[2].money, 100);
}

TEST_F(RoutesTest, OneBattleStartAllowsOneEnd) {
    // Nothing has been started yet, so even a plausible report is refused.
    EXPECT_EQ(call<MoneyReply>([](auto done) { GameApi::endBattle(shortWin(), done); }).errCode(),
              err::noOpenBattle);
    auto start = call<StartBattleReply>([](auto done) { GameApi::startBattle(done); });
    ASSERT_TRUE(start.success);
    EXPECT_EQ(start.reply.abilityIds, (std::vector<int>{1, 3, 5, 7, 9, 11, 15}));
    EXPECT_EQ(start.reply.passiveIds, (std::vector<int>{1, 2, 3, 4, 5}));

    BattleReport tooRich = shortWin();
    tooRich.money = 1'000'000;
    // A refused report must not use up the battle, or the honest report that follows would find
    // none open.
    EXPECT_EQ(call<MoneyReply>([&](auto done) { GameApi::endBattle(tooRich, done); }).errCode(),
              err::implausibleReport);
    auto end = call<MoneyReply>([](auto done) { GameApi::endBattle(shortWin(), done); });  // still open
    ASSERT_TRUE(end.success);
    // 1720 in total, with nothing added by the refused report. The same report sent again finds
    // the battle closed.
    EXPECT_EQ(end.reply.money, 500 + 120 + 300 + 800);
    auto again = call<MoneyReply>([](auto done) { GameApi::endBattle(shortWin(), done); });
    EXPECT_FALSE(again.success);
    EXPECT_EQ(again.errCode(), err::noOpenBattle);

    // The win on map 1 has opened map 2.
    EXPECT_EQ(call<MapReply>([](auto done) { GameApi::map(done); }).reply.mapIds, (std::vector<int>{1, 2}));
    EXPECT_EQ(call<AchievementReply>([](auto done) { GameApi::achievement(done); }).reply.achievementIds,
              (std::vector<int>{1, 8}));
    auto seen = call<CollectionReply>([](auto done) { GameApi::collection(done); }).reply;
    EXPECT_EQ(seen.abilityIds, std::vector<int>{1});
    EXPECT_EQ(seen.passiveIds, std::vector<int>{3});
    EXPECT_EQ(seen.propIds, std::vector<int>{4});  // 6 was never picked up
    // A new start is needed to see the change: the list ended with 15 at the first start and now
    // ends with 23.
    auto unlocked = call<StartBattleReply>([](auto done) { GameApi::startBattle(done); }).reply;
    EXPECT_EQ(unlocked.abilityIds.back(), 23);  // from the boss of map 1
}

TEST_F(RoutesTest, AForeignOrMissingTokenIsRefused) {
    auto other = deviceLogin("other-device-000000001");
    auto mine = std::make_pair(storedUid(), storedToken());
    // Capturing begins before the first refused call, so that the token check below covers them
    // all.
    engine::LogCapture log;
    actAs({other.first, mine.second});  // my token, someone else's uid
    EXPECT_FALSE(call<BuyRoleReply>([](auto done) { GameApi::buyRole(2, done); }).called);
    actAs({other.first, ""});
    EXPECT_FALSE(call<RankingReply>([](auto done) { GameApi::moneyRankingList(done); }).called);
    EXPECT_TRUE(log.contains("request.error HTTP 401"));
    EXPECT_FALSE(log.contains(mine.second));
    actAs({"", other.second});
    // This token is valid but the uid is missing, which is answered with an error code and not
    // with HTTP 401.
    EXPECT_EQ(call<RoleListReply>([](auto done) { GameApi::role(done); }).errCode(), err::uidEmpty);
    actAs(other);
    // The refused attempts have not ended the other account's login: its own uid and token still
    // work together.
    EXPECT_TRUE(call<RoleListReply>([](auto done) { GameApi::role(done); }).success);
}

// The advert rules are fixed when the server starts, so this change needs a fixture of its own.
class AdvertisementTest : public ClientFixture {
protected:
    // The same rules without the cool-down, so that the daily limit shows at once.
    std::vector<std::string> serverArgs() override {
        return economyWith([](nlohmann::json& rules) { rules["adverts"]["latencyAllowanceSeconds"] = 30; });
    }
};

// Three videos bring the balance to 600, 700 and 800, and the fourth is refused.
TEST_F(AdvertisementTest, GoldForVideosStopsAtTheDailyLimit) {
    for (int n = 1; n <= 3; ++n) {
        auto got = call<AdvertisementReply>([](auto done) { GameApi::advertisement(1, done); });
        ASSERT_TRUE(got.success) << n;
        EXPECT_EQ(got.reply.getMoneyNum, n);
        EXPECT_EQ(got.reply.money, 500 + 100 * n);
    }
    auto fourth = call<AdvertisementReply>([](auto done) { GameApi::advertisement(1, done); });
    EXPECT_FALSE(fourth.success);
    EXPECT_EQ(fourth.errCode(), err::adRefused);
    auto other = call<AdvertisementReply>([](auto done) { GameApi::advertisement(2, done); });
    EXPECT_TRUE(other.success);
    // The limit reached on advert 1 does not block advert 2, which succeeds and leaves the gold at
    // 800. That figure also shows that the refused fourth video paid nothing.
    EXPECT_EQ(other.reply.money, 800);
    EXPECT_EQ(call<AdvertisementReply>([](auto done) { GameApi::advertisement(8, done); }).errCode(),
              err::unknownId);
}

}  // namespace
}  // namespace game::testing
