/*
 * Runs real server processes under concurrent clients that earn and spend gold, then has the
 * server's `audit` admin command compare the accounts with the ledger: exit code 0 means they
 * agree, 1 that they do not. The fixture writes a rules file in its constructor and picks the
 * database in SetUp; serverArgs hands both to ServerProcess, and load runs one spendAndEarn thread
 * per player. Two cases kill a server with SIGKILL in mid-load and audit what is left. A shared
 * atomic flag ends the players' loops early, so its order relative to the kill and the joins
 * matters.
 */
#include <gtest/gtest.h>

#include <signal.h>

#include <atomic>
#include <fstream>
#include <thread>

#include "server/storage/postgres/PgConnection.h"
#include "server/storage/sqlite/SqliteDb.h"
#include "tests/server/RawClient.h"
#include "tests/server/TempPostgres.h"

namespace {

namespace route = game::api::route;
using testing_server::RawClient;
using testing_server::ServerProcess;

// Every way gold moves, again and again, for one account: mail, videos, purchases, talents and
// their reset, battles. Refusals (not enough gold, cool-downs) are part of the mix.
void spendAndEarn(ServerProcess& server, int player, const std::atomic<bool>& stop, int rounds) {
    RawClient client(server);
    // Adding 100 keeps the number at three digits, so the device ids have one length: player 0 is
    // ...100, player 5 is ...105. The same player number gives the same id in a later load too.
    const auto [uid, token] = client.login("ledger-device-0000000" + std::to_string(100 + player));
    if (token.empty()) return;
    const httplib::Params me = {{"uid", uid}};
    // Takes its argument by value and returns it with the uid added, so `me` stays as it is for
    // the requests that need nothing more.
    auto with = [&](httplib::Params extra) {
        extra.emplace("uid", uid);
        return extra;
    };
    // The replies are not looked at, because a refusal is a normal outcome and a killed server
    // gives no reply at all. The loop simply goes on until its rounds are used up or `stop` is
    // set, which is checked once per round.
    for (int round = 0; round < rounds && !stop; ++round) {
        client.post(std::string(route::getAllReward), me, token);
        client.post(std::string(route::advertisement), with({{"adId", "1"}}), token);
        // Talents 1, 2, 3 are asked for in turn; the head images below run from 2 to 6, so round 5
        // asks for number 2 a second time.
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
        // True in rounds 3, 7 and 11: a run of twelve rounds resets three times, each time after
        // talents were asked for, and a run of three rounds never does.
        if (round % 4 == 3) client.post(std::string(route::resetTalent), me, token);
        client.post(std::string(route::delAllMail), me, token);
    }
}

// The same on a SQLite file and on a PostgreSQL database of the test's own server.
class LedgerIntegrationTest : public ::testing::TestWithParam<std::string> {
protected:
    LedgerIntegrationTest() {
        auto rules =
            nlohmann::json::parse(std::ifstream(std::string(HORDE_CONTENT_DIR) + "/server/economy.json"));
        rules["battle"]["clockSlackSeconds"] = 1'000'000;  // the battles here take no real time
        rules["adverts"]["cooldownSeconds"] = 0;
        rules["adverts"]["latencyAllowanceSeconds"] = 0;
        // The process id keeps test processes that run side by side from overwriting each other's
        // rules.
        rulesFile =
            std::filesystem::temp_directory_path() / ("ledger_rules_" + std::to_string(::getpid()) + ".json");
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the file before a server is started on it.
        std::ofstream(rulesFile) << rules.dump();
    }
    ~LedgerIntegrationTest() override { std::filesystem::remove(rulesFile); }

    // For "sqlite" `db` stays empty and serverArgs then leaves out --db. For "postgresql" each
    // case asks for a new database on the shared server; without such a server the skip here keeps
    // the test body from running.
    void SetUp() override {
        if (GetParam() != "postgresql") return;
        std::string why;
        auto* postgres = testing_server::TempPostgres::shared(why);
        if (!postgres) GTEST_SKIP() << why;
        db = postgres->newDatabase();
    }
    // The server's arguments: the rules, and the PostgreSQL database when there is one.
    std::vector<std::string> serverArgs() const {
        std::vector<std::string> args = {"--economy", rulesFile.string()};
        if (!db.empty()) args.insert(args.end(), {"--db", db});
        return args;
    }
    // SQL run beside the server, as an operator's tool would.
    static void exec(const ServerProcess& server, const std::string& sql) {
        // The connection is a temporary that closes with the statement, apart from those the
        // server process holds.
        if (server::isPostgresUrl(server.db())) {
            server::PgConnection(server.db()).exec(sql.c_str());
        } else {
            server::SqliteDb(server.db()).exec(sql.c_str());
        }
    }
    // Returns the first column of each row as text, in the order the query gives, so a caller that
    // compares lists needs an ORDER BY.
    static std::vector<std::string> column(const ServerProcess& server, const std::string& sql) {
        std::vector<std::string> values;
        if (server::isPostgresUrl(server.db())) {
            auto rows = server::PgConnection(server.db()).run(sql.c_str());
            for (int i = 0; i < rows.rows(); ++i)
                values.push_back(rows.text(i, 0));
        } else {
            server::SqliteDb file(server.db());
            auto& rows = file.prepare(sql.c_str());
            while (rows.step())
                values.push_back(rows.text(0));
            rows.reset();
        }
        return values;
    }

    // Blocks until the last player is done, which is what makes the captures by reference valid.
    // Only `p` is copied, since the loop changes it while the threads start.
    void load(ServerProcess& server, int players, int rounds, const std::atomic<bool>& stop) {
        std::vector<std::thread> threads;
        for (int p = 0; p < players; ++p)
            threads.emplace_back([&, p] { spendAndEarn(server, p, stop, rounds); });
        for (auto& t : threads)
            t.join();
    }

    std::filesystem::path rulesFile;
    std::string db;  // a PostgreSQL address; empty: the server's own SQLite file
};

TEST_P(LedgerIntegrationTest, TheAuditIsCleanAfterAMixedConcurrentLoad) {
    ServerProcess server(serverArgs());
    ASSERT_TRUE(server.running());
    std::atomic<bool> stop = false;
    load(server, 6, 12, stop);
    EXPECT_EQ(server.admin({"audit"}), 0);
    // The list must match exactly and in sorted order, so it also proves that the load produced
    // each of these seven kinds of movement. A new way to move gold in spendAndEarn needs its
    // reason added here.
    EXPECT_EQ(column(server, "SELECT DISTINCT reason FROM ledger ORDER BY reason"),
              (std::vector<std::string>{"battle", "headImagePurchase", "mail", "starting", "talentPurchase",
                                        "talentRefund", "video"}));

    // One gold piece changed behind the ledger's back is found.
    exec(server, "UPDATE accounts SET gold = gold + 1 WHERE uid = 10003");
    // Account 10003 has to be among those the six logins made: an UPDATE that matches no row
    // succeeds as well and would leave the audit at 0.
    EXPECT_EQ(server.admin({"audit"}), 1);
}

TEST_P(LedgerIntegrationTest, TheAuditIsCleanAfterAKillUnderLoadAndARestart) {
    ServerProcess server(serverArgs());
    ASSERT_TRUE(server.running());
    std::atomic<bool> stop = false;
    // Runs in a thread of its own because load blocks. The 1000 rounds are an upper limit that
    // `stop` cuts short; they have to outlast the sleep for the kill to hit a busy server.
    std::thread players([&] { load(server, 6, 1000, stop); });
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    // A death by signal is reported the way a shell does it, 128 plus the signal number: 137 for
    // SIGKILL.
    EXPECT_EQ(server.stop(SIGKILL), 128 + SIGKILL);
    // Set only after the kill; set earlier, it would let the players finish and the server die
    // idle.
    stop = true;
    players.join();
    // The audit runs while the server is down, so it judges the database just as the kill left it.
    EXPECT_EQ(server.admin({"audit"}), 0);
    server.start();
    ASSERT_TRUE(server.running());
    // Without this the loops of the second load would end before their first round.
    stop = false;
    load(server, 3, 3, stop);
    EXPECT_EQ(server.admin({"audit"}), 0);
}

// Two servers on one database, as behind a load balancer: a player signed in on one is served by the
// other, the players' load is split between them, and one of them dies with -9 in the middle while
// the other goes on. Nothing a request needs lives in one server alone, and the books balance.
TEST_P(LedgerIntegrationTest, TwoServersOnOneDatabaseServeEachOthersPlayersAndSurviveAKill) {
    ServerProcess first(serverArgs());
    ASSERT_TRUE(first.running());
    // Names the first server's database outright: serverArgs passes no --db for SQLite, and the
    // two servers have to share one file there.
    ServerProcess second(std::vector<std::string>{"--economy", rulesFile.string(), "--db", first.db()});
    ASSERT_TRUE(second.running());

    RawClient onFirst(first), onSecond(second);
    const auto [uid, token] = onFirst.login("shared-device-000000001");
    ASSERT_FALSE(token.empty());
    auto role = onSecond.get(std::string(route::role) + "?uid=" + uid, token);
    ASSERT_TRUE(role);
    EXPECT_EQ(role->status, 200) << role->body;
    auto started = onSecond.post(std::string(route::startBattle), {{"uid", uid}}, token);
    ASSERT_TRUE(started);
    const auto battleId = nlohmann::json::parse(started->body)["data"]["battleId"].get<int64_t>();
    // Asked again on the first server, to show that using the token on the second did not end the
    // session.
    auto stillOpen = onFirst.get(std::string(route::role) + "?uid=" + uid, token);
    EXPECT_EQ(stillOpen->status, 200);

    std::atomic<bool> stop = false;
    // Both loads number their players from 0, so the same three device ids log in through both
    // servers.
    std::thread onOne([&] { load(first, 3, 1000, stop); });
    std::thread onOther([&] { load(second, 3, 30, stop); });
    std::this_thread::sleep_for(std::chrono::milliseconds(1000));
    EXPECT_EQ(first.stop(SIGKILL), 128 + SIGKILL);
    // `stop` is shared by the two loads. Joining this one first lets the surviving server get
    // through its 30 rounds; only then is the flag set to release the players still calling the
    // dead one.
    onOther.join();
    stop = true;
    onOne.join();
    EXPECT_EQ(second.admin({"audit"}), 0);
    // The battle the first server's player started on the second ends on the second.
    auto ended = onSecond.post(std::string(route::endBattle),
                               {{"uid", uid},
                                {"mapId", "1"},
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
                                {"isKillBoss", "0"},
                                {"battleId", std::to_string(battleId)}},
                               token);
    ASSERT_TRUE(ended);
    // The reply's own `code` is checked, 0 being success; the battle was opened before the kill
    // and is named by its battleId.
    EXPECT_EQ(nlohmann::json::parse(ended->body)["code"], 0) << ended->body;
    EXPECT_EQ(second.admin({"audit"}), 0);
}

// The parameter is both what SetUp compares and the suffix of the test's name, so it may hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Backends, LedgerIntegrationTest, ::testing::Values("sqlite", "postgresql"),
                         [](const auto& info) { return info.param; });

}  // namespace
