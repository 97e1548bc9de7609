#include <gtest/gtest.h>

#include <chrono>

#include "tests/server/RawClient.h"

namespace {

namespace route = game::api::route;
namespace err = game::api::err;
using testing_server::RawClient;
using testing_server::ServerProcess;

httplib::Params report(const std::string& uid, const std::string& heroId, const std::string& mapId,
                       const std::string& liveTime, const std::string& money, const std::string& boss) {
    return {{"uid", uid},           {"mapId", mapId},   {"heroId", heroId},  {"heroLv", "30"},
            {"liveTime", liveTime}, {"money", money},   {"killNum", "0"},    {"partnerList", "[2,3,4,5,6]"},
            {"skillSum", "0"},      {"wispDic", "{}"},  {"passDic", "{}"},   {"propDic", "{}"},
            {"canDesDic", "{}"},    {"enemyDic", "{}"}, {"isKillBoss", boss}};
}

nlohmann::json data(const httplib::Result& res) {
    return nlohmann::json::parse(res->body, nullptr, false)["data"];
}

// What the account holds, as the reads tell it.
struct Holdings {
    int64_t gold = 0;
    nlohmann::json maps, achievements, heroes;
    bool operator==(const Holdings&) const = default;
};

Holdings holdings(RawClient& client, const std::string& uid, const std::string& token) {
    Holdings h;
    h.maps = data(client.get(std::string(route::map) + "?uid=" + uid, token))["mapIds"];
    h.achievements =
        data(client.get(std::string(route::achievement) + "?uid=" + uid, token))["achievementIds"];
    h.heroes = data(client.get(std::string(route::role) + "?uid=" + uid, token))["roleList"];
    h.gold = data(client.post(std::string(route::resetTalent), {{"uid", uid}}, token))["money"];
    return h;
}

// The shipped rules, the real clock: what a hostile client tried, straight after each start.
class BattleTrustTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(server.running());
        std::tie(uid, token) = client.login("battle-trust-device-0001");
        ASSERT_FALSE(token.empty());
    }
    httplib::Result startAndEnd(const httplib::Params& form) {
        client.post(std::string(route::startBattle), {{"uid", uid}}, token);
        return client.post(std::string(route::endBattle), form, token);
    }

    ServerProcess server;
    RawClient client{server};
    std::string uid, token;
};

// A report at hero level 1 without partners: it meets no achievement, so the gold it brings is the
// battle's alone (a credited report of level 30 with five partners also earns 800 gold of them).
httplib::Params farmingReport(const std::string& uid, const std::string& liveTime) {
    httplib::Params form = report(uid, "1", "1", liveTime, "60", "0");
    form.erase("heroLv");
    form.erase("partnerList");
    form.emplace("heroLv", "1");
    form.emplace("partnerList", "[]");
    return form;
}

TEST_F(BattleTrustTest, BackToBackShortBattlesFarmNoGold) {
    const Holdings before = holdings(client, uid, token);
    for (int i = 0; i < 40; ++i) {
        auto end = startAndEnd(farmingReport(uid, "60"));
        ASSERT_TRUE(end);
        EXPECT_EQ(data(end)["errCode"], err::implausibleReport) << end->body;
    }
    EXPECT_EQ(holdings(client, uid, token), before);
    // Two seconds each: once within the clocks' slack, and then once per two seconds that really pass
    // (a loaded machine takes a while over the 40), never once per report.
    int credited = 0;
    const auto started = std::chrono::steady_clock::now();
    for (int i = 0; i < 40; ++i)
        credited += data(startAndEnd(farmingReport(uid, "2"))).contains("errCode") ? 0 : 1;
    const auto passed = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    const int allowed = 1 + static_cast<int>(passed / 2.0) + 1;  // the last second may have just turned
    EXPECT_LE(credited, allowed) << passed << " s passed";
    EXPECT_LT(credited, 40);
    EXPECT_LE(holdings(client, uid, token).gold, before.gold + 60 * allowed);
}

TEST_F(BattleTrustTest, BossKillsWithoutTimeAndWithHeroesAndMapsNotOwnedUnlockNothing) {
    const Holdings before = holdings(client, uid, token);
    for (const char* map : {"1", "2", "3", "4", "5"}) {
        for (const char* hero : {"1", "7", "8"}) {
            auto end = startAndEnd(report(uid, hero, map, "0", "0", "1"));
            ASSERT_TRUE(end);
            EXPECT_EQ(end->status, 200);
            EXPECT_EQ(data(end)["errCode"], err::implausibleReport)
                << map << " " << hero << ": " << end->body;
            EXPECT_NE(nlohmann::json::parse(end->body)["msg"].get<std::string>().find("implausible report: "),
                      std::string::npos);
        }
    }
    EXPECT_EQ(holdings(client, uid, token), before);
}

}  // namespace
