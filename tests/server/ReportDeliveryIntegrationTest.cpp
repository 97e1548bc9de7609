#include <sys/stat.h>

#include "engine/core/Log.h"
#include "game/net/PendingReports.h"
#include "game/net/ReportDelivery.h"
#include "tests/server/ClientFixture.h"

namespace game::testing {
namespace {

namespace err = api::err;

// The gold the report of shortWin() brings a fresh account: its own and two achievements'.
constexpr int kGoldAfterShortWin = 500 + 120 + 300 + 800;

class ReportDeliveryTest : public ClientFixture {
protected:
    std::vector<std::string> serverArgs() override {
        return economyWith([](nlohmann::json& rules) { rules["battle"]["clockSlackSeconds"] = 100'000; });
    }

    BattleReport startBattle() {
        auto start = call<StartBattleReply>([](auto done) { GameApi::startBattle(done); });
        EXPECT_TRUE(start.success);
        EXPECT_GT(start.reply.battleId, 0);
        BattleReport report = shortWin();
        report.battleId = start.reply.battleId;
        return report;
    }
    Answer<MoneyReply> deliver(const BattleReport& report) {
        return call<MoneyReply>([&](auto done) { ReportDelivery::send(report, done); });
    }
    // The login of start-up, posted again as a later start of the program would.
    void logInAgain() {
        GameEntry::Instance->SDKLoginFinish(nullptr);
        ASSERT_TRUE(runUntilIdle());
    }
    static size_t kept() { return PendingReportStore::shared().reports().size(); }
};

TEST_F(ReportDeliveryTest, AReportEndedWhileTheServerIsDownIsCountedOnceAfterTheNextLogin) {
    const BattleReport report = startBattle();
    EXPECT_EQ(server->stop(), 0);
    auto lost = deliver(report);
    EXPECT_FALSE(lost.called);
    ASSERT_EQ(kept(), 1u);
    struct stat info {};
    ASSERT_EQ(::stat(PendingReportStore::shared().file().c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    EXPECT_EQ(GameEntry::PlayerData->money, 500);

    server->start();
    ASSERT_TRUE(server->running());
    GameEntry::BaseUrl = server->baseUrl();
    engine::LogCapture log;
    logInAgain();
    EXPECT_TRUE(log.contains("重发未送达的战斗结果"));
    EXPECT_EQ(kept(), 0u);
    EXPECT_EQ(GameEntry::PlayerData->money, kGoldAfterShortWin);
    logInAgain();  // nothing left to send; the server's own balance
    EXPECT_EQ(GameEntry::PlayerData->money, kGoldAfterShortWin);

    // A second copy of that battle's report is refused, and dropped rather than kept for ever.
    auto copy = deliver(report);
    EXPECT_TRUE(copy.called);
    EXPECT_FALSE(copy.success);
    EXPECT_EQ(copy.errCode(), err::battleAlreadyEnded);
    EXPECT_EQ(kept(), 0u);
    logInAgain();
    EXPECT_EQ(GameEntry::PlayerData->money, kGoldAfterShortWin);
}

TEST_F(ReportDeliveryTest, AReportRefusedForAReplacedLoginWaitsForTheNextLogin) {
    const BattleReport report = startBattle();
    // The account logs in elsewhere: the stored token is no longer live.
    NetworkFunc::Post(GameEntry::BaseUrl + std::string(api::route::login), noSdkLoginForm(), nullptr);
    ASSERT_TRUE(runUntilIdle());
    engine::LogCapture log;
    EXPECT_FALSE(deliver(report).called);
    EXPECT_TRUE(log.contains("战斗结果未送达, 已保存, 下次登录后重发: HTTP 401"));
    ASSERT_EQ(kept(), 1u);

    logInAgain();
    EXPECT_EQ(kept(), 0u);
    EXPECT_EQ(GameEntry::PlayerData->money, kGoldAfterShortWin);
}

TEST_F(ReportDeliveryTest, ALateReportStillEndsItsBattleAfterANewerOneStarted) {
    const BattleReport first = startBattle();
    EXPECT_EQ(server->stop(), 0);
    EXPECT_FALSE(deliver(first).called);
    server->start();
    GameEntry::BaseUrl = server->baseUrl();

    // In the same run the player starts and ends another battle before any new login.
    BattleReport second = startBattle();
    EXPECT_NE(second.battleId, first.battleId);
    second.isKillBoss = false;
    second.money = 10;
    auto counted = deliver(second);
    ASSERT_TRUE(counted.success);
    EXPECT_EQ(kept(), 1u);

    logInAgain();
    EXPECT_EQ(kept(), 0u);
    EXPECT_EQ(GameEntry::PlayerData->money, kGoldAfterShortWin + 10);
}

TEST_F(ReportDeliveryTest, ReportsOfAnotherAccountWaitForItsLogin) {
    const BattleReport report = startBattle();
    EXPECT_EQ(server->stop(), 0);
    EXPECT_FALSE(deliver(report).called);
    server->start();
    GameEntry::BaseUrl = server->baseUrl();
    actAs(deviceLogin("other-device-000000001"));
    ReportDelivery::resendPending(nullptr);
    ASSERT_TRUE(runUntilIdle());
    EXPECT_EQ(kept(), 1u);
}

}  // namespace
}  // namespace game::testing
