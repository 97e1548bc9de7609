#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <thread>

#include "game/net/ApiRoutes.h"
#include "server/admin/AdminCommands.h"
#include "server/economy/BattleReport.h"
#include "server/economy/Nickname.h"
#include "server/routes/GameService.h"
#include "server/storage/sqlite/SqliteStorage.h"
#include "tests/support/TestDataDir.h"

namespace server {
namespace {

namespace route = game::api::route;
namespace err = game::api::err;

const Route& routeOf(std::string_view path) {
    auto table = routeTable();
    return *std::find_if(table.begin(), table.end(), [&](const Route& r) { return r.path == path; });
}

Economy economy() {
    auto loaded = loadEconomy(HORDE_CONTENT_DIR, std::string(HORDE_CONTENT_DIR) + "/server/economy.json");
    EXPECT_TRUE(loaded) << (loaded ? "" : loaded.error());
    return std::move(loaded).value();
}

// The service over a throw-away database and a clock the test sets.
class ServiceTest : public ::testing::Test {
protected:
    ServiceTest()
        : storage(":memory:"), service(storage, economy(), {true, kSessionSeconds}, [this] { return now; }) {}

    nlohmann::json ask(std::string_view path, std::vector<std::pair<std::string, std::string>> fields,
                       const std::string& token) {
        Fields f;
        for (auto& [k, v] : fields)
            f.set(k, v);
        auto answer = service.handle(routeOf(path), f, token);
        lastStatus = answer.httpStatus;
        return answer.body;
    }
    // Logs a device in; its uid and token.
    std::pair<std::string, std::string> login(const std::string& device = "device-aaaaaaaaaaaaaaaa") {
        auto reply = ask(route::login, {{"open_id", device}, {"token", "token"}}, "");
        return {reply["data"]["uid"], reply["data"]["token"]};
    }
    nlohmann::json as(const std::pair<std::string, std::string>& player, std::string_view path,
                      std::vector<std::pair<std::string, std::string>> fields = {}) {
        fields.insert(fields.begin(), {"uid", player.first});
        return ask(path, std::move(fields), player.second);
    }
    static int errCode(const nlohmann::json& reply) { return reply["data"].value("errCode", 0); }

    static constexpr int64_t kSessionSeconds = 30 * 86400;
    int64_t now = 1'700'000'000;
    int lastStatus = 0;
    SqliteStorage storage;
    GameService service;
};

TEST_F(ServiceTest, AccessNeedsALiveTokenOfTheNamedPlayer) {
    auto a = login("device-aaaaaaaaaaaaaaaa");
    auto b = login("device-bbbbbbbbbbbbbbbb");
    struct Case {
        std::string uid, token;
        int status, errCode;
    } cases[] = {
        {a.first, a.second, 200, 0},
        {"", a.second, 200, err::uidEmpty},
        {"12x", a.second, 200, err::uidUnknown},
        {b.first, a.second, 401, err::unauthorized},
        {a.first, "", 401, err::unauthorized},
        {a.first, a.second + "0", 401, err::unauthorized},
    };
    for (const auto& c : cases) {
        auto reply = ask(route::role, {{"uid", c.uid}}, c.token);
        EXPECT_EQ(lastStatus, c.status) << c.uid << " " << c.token;
        EXPECT_EQ(errCode(reply), c.errCode) << c.uid << " " << c.token;
    }
    auto again = login("device-aaaaaaaaaaaaaaaa");  // replaces a's old token
    EXPECT_EQ(again.first, a.first);
    as(a, route::role);
    EXPECT_EQ(lastStatus, 401);
    now += kSessionSeconds + 1;  // past the expiry
    as(again, route::role);
    EXPECT_EQ(lastStatus, 401);
}

TEST_F(ServiceTest, TheDevelopmentLoginNeedsTheFlag) {
    auto reply = ask(route::login, {{"state", "state"}, {"uid", "uid"}}, "");
    EXPECT_EQ(reply["code"], 0);
    SqliteStorage other(":memory:");
    GameService closed(other, economy(), {false, 3600}, [] { return int64_t{1}; });
    Fields form;
    form.set("state", "state");
    form.set("uid", "uid");
    EXPECT_EQ(closed.handle(routeOf(route::login), form, "").body["data"]["errCode"], err::loginRefused);
    EXPECT_EQ(closed.handle(routeOf(route::accountLogin), Fields{}, "").body["data"]["errCode"], 1001);
}

TEST_F(ServiceTest, VideoGoldKeepsTheCoolDownAndStartsAgainOnANewServerDay) {
    auto p = login();
    EXPECT_EQ(as(p, route::advertisement, {{"adId", "1"}})["data"]["getMoneyNum"], 1);
    EXPECT_EQ(errCode(as(p, route::advertisement, {{"adId", "1"}})), err::adRefused);  // cooling
    EXPECT_EQ(as(p, route::advertisement, {{"adId", "7"}})["code"], 0);                // another purpose
    now += 24;
    EXPECT_EQ(errCode(as(p, route::advertisement, {{"adId", "1"}})), err::adRefused);  // still cooling
    now += 1;  // 25 seconds: the last report may have taken five seconds longer on its way
    EXPECT_EQ(as(p, route::advertisement, {{"adId", "1"}})["data"]["getMoneyNum"], 2);
    now += 30;
    EXPECT_EQ(as(p, route::advertisement, {{"adId", "1"}})["data"]["getMoneyNum"], 3);
    now += 30;
    EXPECT_EQ(errCode(as(p, route::advertisement, {{"adId", "1"}})), err::adRefused);  // used up
    now += 86400;
    auto reply = as(p, route::advertisement, {{"adId", "1"}});
    EXPECT_EQ(reply["data"]["getMoneyNum"], 1);
    EXPECT_EQ(reply["data"]["money"], 500 + 4 * 100);
    EXPECT_EQ(errCode(as(p, route::advertisement, {{"adId", "x"}})), err::malformed);
    EXPECT_EQ(lastStatus, 400);
}

TEST_F(ServiceTest, TalentsStopAtTheirTopLevelAndResetRefundsEverything) {
    auto p = login();
    ASSERT_TRUE(sendMailCommand(storage, service.economy(), std::stoll(p.first), 10000, "gift", "", now));
    EXPECT_EQ(as(p, route::getAllReward)["data"]["reward"][0]["num"], 300 + 10000);
    const int64_t gold = 500 + 300 + 10000;
    // Talent 1 costs 100, 200, 400, 800 and 1600 over its five levels.
    for (int level = 1; level <= 5; ++level) {
        auto bought = as(p, route::buyTalent, {{"talentId", "1"}});
        EXPECT_EQ(bought["data"]["level"], level);
    }
    EXPECT_EQ(errCode(as(p, route::buyTalent, {{"talentId", "1"}})), err::talentAtTop);
    EXPECT_EQ(as(p, route::talent)["data"]["talentList"][0]["level"], 5);
    EXPECT_EQ(as(p, route::buyTalent, {{"talentId", "2"}})["data"]["money"], gold - 3100 - 100);
    EXPECT_EQ(as(p, route::resetTalent)["data"]["money"], gold);
    EXPECT_TRUE(as(p, route::talent)["data"]["talentList"].empty());
    EXPECT_EQ(errCode(as(p, route::buyTalent, {{"talentId", "999"}})), err::unknownId);
}

TEST_F(ServiceTest, AReportCannotOutlastTheTimeSinceItsBattleStarted) {
    auto p = login();
    auto end = [&](int liveTime, int money) {
        return as(p, route::endBattle,
                  {{"mapId", "1"},
                   {"heroId", "1"},
                   {"heroLv", "2"},
                   {"liveTime", std::to_string(liveTime)},
                   {"money", std::to_string(money)},
                   {"killNum", "10"},
                   {"partnerList", "[]"},
                   {"skillSum", "0"},
                   {"wispDic", "{}"},
                   {"passDic", "{}"},
                   {"propDic", "{}"},
                   {"canDesDic", "{}"},
                   {"enemyDic", "{}"},
                   {"isKillBoss", "0"}});
    };
    ASSERT_EQ(as(p, route::startBattle)["code"], 0);
    now += 8;
    EXPECT_EQ(errCode(end(11, 10)), err::implausibleReport);  // 8 seconds and the clocks' slack
    EXPECT_EQ(errCode(end(0, 1)), err::implausibleReport);    // no gold without time played
    EXPECT_EQ(errCode(end(10, 301)), err::implausibleReport);
    EXPECT_EQ(end(10, 300)["data"]["money"], 500 + 300);  // the refusals left the battle open
    EXPECT_EQ(errCode(end(10, 300)), err::noOpenBattle);
}

TEST_F(ServiceTest, ConcurrentPurchasesNeverSpendTheSameGoldTwice) {
    auto p = login();  // 500 gold: two portraits of 200 fit, a third does not
    std::vector<std::thread> threads;
    std::atomic<int> bought = 0;
    for (int id : {2, 2, 2, 2, 2, 2}) {
        threads.emplace_back([&, id] {
            bought += as(p, route::buyHeadImage, {{"headImageId", std::to_string(id)}})["code"] == 0;
        });
    }
    for (int id : {4, 5})
        threads.emplace_back([&, id] { as(p, route::buyHeadImage, {{"headImageId", std::to_string(id)}}); });
    for (auto& t : threads)
        t.join();
    EXPECT_EQ(bought, 1);
    auto heads = as(p, route::headImage)["data"]["headImageList"];
    int64_t spent = 0;
    for (const auto& h : heads)
        spent += h["isGet"].get<bool>() ? h["price"].get<int64_t>() : 0;
    auto gold = as(p, route::resetTalent)["data"]["money"].get<int64_t>();
    EXPECT_GE(gold, 0);
    EXPECT_EQ(gold + spent, 500);
}

TEST_F(ServiceTest, MalformedRequestsAnswerAnErrorEnvelopeAndChangeNothing) {
    auto p = login();
    struct Case {
        std::string_view path;
        std::vector<std::pair<std::string, std::string>> fields;
        int status, errCode;
    } cases[] = {
        {route::buyRole, {}, 400, err::malformed},
        {route::buyRole, {{"roleId", ""}}, 400, err::malformed},
        {route::buyRole, {{"roleId", "2x"}}, 400, err::malformed},
        {route::buyRole, {{"roleId", "-2"}}, 400, err::malformed},
        {route::buyRole, {{"roleId", "99999999999999999999"}}, 400, err::malformed},
        {route::buyRole, {{"roleId", "42"}}, 200, err::unknownId},
        {route::buyHeadImage, {}, 200, err::headImageEmpty},
        {route::buyHeadImage, {{"headImageId", "x"}}, 200, err::headImageUnknown},
        {route::buyHeadImage, {{"headImageId", "42"}}, 200, err::headImageUnknown},
        {route::buyTalent, {{"talentId", "1.5"}}, 400, err::malformed},
        {route::buyTalent, {{"talentId", "10"}}, 200, err::unknownId},
        {route::setNickname, {}, 400, err::malformed},
        {route::advertisement, {}, 400, err::malformed},
        {route::getReward, {{"mailId", "abc"}}, 400, err::malformed},
        {route::getReward, {{"mailId", "77"}}, 200, err::unknownId},
        {route::endBattle, {{"mapId", "1"}}, 400, err::malformed},
    };
    for (const auto& c : cases) {
        auto reply = as(p, c.path, c.fields);
        const std::string what = std::string(c.path) + " " + (c.fields.empty() ? "" : c.fields[0].second);
        EXPECT_EQ(lastStatus, c.status) << what;
        EXPECT_EQ(reply["code"], c.errCode) << what;
        EXPECT_EQ(errCode(reply), c.errCode) << what;
        EXPECT_TRUE(reply["msg"].is_string()) << what;
    }
    auto account = showAccountCommand(storage, std::stoll(p.first));
    ASSERT_TRUE(account);
    EXPECT_EQ((*account)["gold"], 500);
    EXPECT_EQ((*account)["heroes"], nlohmann::json::array({1}));
    EXPECT_EQ((*account)["mails"].size(), 1u);
    EXPECT_FALSE(showAccountCommand(storage, 424242));
}

TEST(Envelope, CarriesTheDataOrTheErrCode) {
    EXPECT_EQ(envelope(nlohmann::json{{"money", 5}}),
              nlohmann::json::parse(R"({"code":0,"msg":"ok","data":{"money":5}})"));
    EXPECT_EQ(envelope(refuse(err::notEnoughGold, "not enough gold")),
              nlohmann::json::parse(R"({"code":3001,"msg":"not enough gold","data":{"errCode":3001}})"));
}

TEST(Economy, AnIdTheTablesLackNamesTheFileAndTheKey) {
    auto rules =
        nlohmann::json::parse(std::ifstream(std::string(HORDE_CONTENT_DIR) + "/server/economy.json"));
    rules["starterAbilities"].push_back(19);
    const auto file = ::testing_support::testDataDir() / ("economy_" + std::to_string(::getpid()));
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << rules.dump();
    auto loaded = loadEconomy(HORDE_CONTENT_DIR, file);
    std::filesystem::remove(file);
    ASSERT_FALSE(loaded);
    EXPECT_NE(loaded.error().find(file.string()), std::string::npos) << loaded.error();
    EXPECT_NE(loaded.error().find("\"starterAbilities\" names 19"), std::string::npos) << loaded.error();
    EXPECT_NE(loaded.error().find("abilityDB.json"), std::string::npos) << loaded.error();
}

TEST(Nickname, RulesTable) {
    const std::vector<std::string> words = {"管理员", "gm"};
    const std::pair<const char*, int> cases[] = {
        {"勇者", 0},
        {"a勇", 0},
        {"六个字的名字", 0},
        {"七个字的名字啊", err::nicknameInvalid},
        {"", err::nicknameInvalid},
        {"hello", err::nicknameInvalid},
        {"勇\n者", err::nicknameInvalid},
        {"\xE5\x8B", err::nicknameInvalid},
        {"我是管理员", err::nicknameForbidden},
        {"GM勇者", err::nicknameForbidden},
    };
    for (const auto& [name, code] : cases) {
        auto problem = checkNickname(name, 1, 6, words);
        EXPECT_EQ(problem ? problem->errCode : 0, code) << name;
    }
}

TEST(BattleReport, PlausibilityTable) {
    const Economy e = economy();
    auto report = [](std::vector<std::pair<std::string, std::string>> changes) {
        Fields f;
        std::map<std::string, std::string> v = {
            {"mapId", "1"},      {"heroId", "1"},           {"heroLv", "5"},
            {"liveTime", "100"}, {"money", "300"},          {"killNum", "500"},
            {"skillSum", "3"},   {"partnerList", "[2]"},    {"wispDic", R"({"1":{}})"},
            {"passDic", "{}"},   {"propDic", R"({"4":2})"}, {"isKillBoss", "0"}};
        for (auto& [k, val] : changes)
            v[k] = val;
        for (auto& [k, val] : v)
            f.set(k, val);
        return f;
    };
    const std::pair<std::vector<std::pair<std::string, std::string>>, int> cases[] = {
        {{}, 0},
        {{{"liveTime", "841"}}, err::implausibleReport},
        {{{"liveTime", "-1"}}, err::implausibleReport},
        {{{"money", "100000"}}, err::implausibleReport},
        {{{"killNum", "999999"}}, err::implausibleReport},
        {{{"mapId", "9"}}, err::implausibleReport},
        {{{"heroId", "42"}}, err::implausibleReport},
        {{{"partnerList", "[1]"}}, err::implausibleReport},  // the hero itself
        {{{"partnerList", "[2,2]"}}, err::implausibleReport},
        {{{"partnerList", "[4294967298]"}}, err::implausibleReport},  // 2 once cut to 32 bits
        {{{"wispDic", R"({"19":{}})"}}, err::implausibleReport},      // no weapon 19
        {{{"propDic", R"({"4":-1})"}}, err::implausibleReport},
        {{{"isKillBoss", "true"}}, err::malformed},
        {{{"money", "12abc"}}, err::malformed},
        {{{"wispDic", "[1]"}}, err::malformed},
    };
    for (const auto& [changes, code] : cases) {
        auto result = readBattleReport(report(changes), e);
        EXPECT_EQ(result ? 0 : result.error().errCode, code)
            << (changes.empty() ? "valid" : changes[0].first);
    }
}

}  // namespace
}  // namespace server
