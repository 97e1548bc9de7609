#include <gtest/gtest.h>

#include <signal.h>

#include <atomic>
#include <fstream>
#include <thread>

#include "server/storage/sqlite/SqliteDb.h"
#include "tests/server/RawClient.h"

namespace {

namespace route = game::api::route;
using testing_server::RawClient;
using testing_server::ServerProcess;

// Every way gold moves, again and again, for one account: mail, videos, purchases, talents and
// their reset, battles. Refusals (not enough gold, cool-downs) are part of the mix.
void spendAndEarn(ServerProcess& server, int player, const std::atomic<bool>& stop, int rounds) {
    RawClient client(server);
    const auto [uid, token] = client.login("ledger-device-0000000" + std::to_string(100 + player));
    if (token.empty()) return;
    const httplib::Params me = {{"uid", uid}};
    auto with = [&](httplib::Params extra) {
        extra.emplace("uid", uid);
        return extra;
    };
    for (int round = 0; round < rounds && !stop; ++round) {
        client.post(std::string(route::getAllReward), me, token);
        client.post(std::string(route::advertisement), with({{"adId", "1"}}), token);
        client.post(std::string(route::buyTalent), with({{"talentId", std::to_string(1 + round % 3)}}),
                    token);
        client.post(std::string(route::buyHeadImage), with({{"headImageId", std::to_string(2 + round % 5)}}),
                    token);
        auto start = client.post(std::string(route::startBattle), me, token);
        client.post(std::string(route::endBattle),
                    with({{"mapId", "1"},
                          {"heroId", "1"},
                          {"heroLv", "2"},
                          {"liveTime", "3"},
                          {"money", "40"},
                          {"killNum", "5"},
                          {"partnerList", "[]"},
                          {"skillSum", "0"},
                          {"wispDic", "{}"},
                          {"passDic", "{}"},
                          {"propDic", "{}"},
                          {"canDesDic", "{}"},
                          {"enemyDic", "{}"},
                          {"isKillBoss", "0"}}),
                    token);
        if (round % 4 == 3) client.post(std::string(route::resetTalent), me, token);
        client.post(std::string(route::delAllMail), me, token);
    }
}

class LedgerIntegrationTest : public ::testing::Test {
protected:
    LedgerIntegrationTest() {
        auto rules =
            nlohmann::json::parse(std::ifstream(std::string(HORDE_CONTENT_DIR) + "/server/economy.json"));
        rules["battle"]["clockSlackSeconds"] = 1'000'000;  // the battles here take no real time
        rules["adverts"]["cooldownSeconds"] = 0;
        rules["adverts"]["latencyAllowanceSeconds"] = 0;
        rulesFile =
            std::filesystem::temp_directory_path() / ("ledger_rules_" + std::to_string(::getpid()) + ".json");
        std::ofstream(rulesFile) << rules.dump();
    }
    ~LedgerIntegrationTest() override { std::filesystem::remove(rulesFile); }

    void load(ServerProcess& server, int players, int rounds, const std::atomic<bool>& stop) {
        std::vector<std::thread> threads;
        for (int p = 0; p < players; ++p)
            threads.emplace_back([&, p] { spendAndEarn(server, p, stop, rounds); });
        for (auto& t : threads)
            t.join();
    }

    std::filesystem::path rulesFile;
};

TEST_F(LedgerIntegrationTest, TheAuditIsCleanAfterAMixedConcurrentLoad) {
    ServerProcess server({"--economy", rulesFile.string()});
    ASSERT_TRUE(server.running());
    std::atomic<bool> stop = false;
    load(server, 6, 12, stop);
    EXPECT_EQ(server.admin({"audit"}), 0);
    {
        server::SqliteDb db(server.db());
        auto& reasons = db.prepare("SELECT DISTINCT reason FROM ledger ORDER BY reason");
        std::vector<std::string> seen;
        while (reasons.step())
            seen.push_back(reasons.text(0));
        EXPECT_EQ(seen, (std::vector<std::string>{"battle", "headImagePurchase", "mail", "starting",
                                                  "talentPurchase", "talentRefund", "video"}));
    }

    // One gold piece changed behind the ledger's back is found.
    server::SqliteDb(server.db()).exec("UPDATE accounts SET gold = gold + 1 WHERE uid = 10003");
    EXPECT_EQ(server.admin({"audit"}), 1);
}

TEST_F(LedgerIntegrationTest, TheAuditIsCleanAfterAKillUnderLoadAndARestart) {
    ServerProcess server({"--economy", rulesFile.string()});
    ASSERT_TRUE(server.running());
    std::atomic<bool> stop = false;
    std::thread players([&] { load(server, 6, 1000, stop); });
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    EXPECT_EQ(server.stop(SIGKILL), 128 + SIGKILL);
    stop = true;
    players.join();
    EXPECT_EQ(server.admin({"audit"}), 0);
    server.start();
    ASSERT_TRUE(server.running());
    stop = false;
    load(server, 3, 3, stop);
    EXPECT_EQ(server.admin({"audit"}), 0);
}

}  // namespace
