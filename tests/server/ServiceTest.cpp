/*
 * Exercises the game service through its request handler, with no network in between, and the
 * rules beneath it for waves, numbers, nicknames and battle reports. The fixture holds one service
 * over a database in memory and a clock kept in `now`: a test logs a device in, sends forms
 * through `ask` or `as`, moves `now` forward and checks the JSON body and `lastStatus`. Tests that
 * need a second connection or a reopened database build their own storage and service on a file
 * named after the process id. Order matters inside a test, because gold, open battles and
 * cool-downs carry over from one request to the next.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <thread>

#include "game/net/ApiRoutes.h"
#include "server/admin/AdminCommands.h"
#include "server/economy/BattleReport.h"
#include "server/economy/Nickname.h"
#include "server/economy/WaveLimits.h"
#include "server/routes/GameService.h"
#include "server/storage/sqlite/SqliteDb.h"
#include "server/storage/sqlite/SqliteStorage.h"
#include "tests/server/ServiceHelpers.h"
#include "tests/support/TestDataDir.h"

namespace server {
namespace {

namespace route = game::api::route;
namespace err = game::api::err;

using testing_service::economy;
using testing_service::routeOf;

// The service over a throw-away database and a clock the test sets.
class ServiceTest : public ::testing::Test {
protected:
    // The clock lambda reads `now` through `this` at the moment of the call, so a test moves the
    // service's time simply by assigning to `now`. The `true` allows the development login that
    // `login` relies on.
    ServiceTest()
        : storage(":memory:"), service(storage, economy(), {true, kSessionSeconds}, [this] { return now; }) {}

    // Goes straight to `handle`, so a route is tested without a server. The body is returned and
    // the HTTP status is left in `lastStatus`, which the next call overwrites: check it before
    // asking again.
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
        // Logging in again with the same device gives the same uid but a new token, and the
        // earlier token stops working. If the login is refused there is no uid string to convert,
        // and the json library throws, which fails the test at this point.
        auto reply = ask(route::login, {{"open_id", device}, {"token", "token"}}, "");
        return {reply["data"]["uid"], reply["data"]["token"]};
    }
    nlohmann::json as(const std::pair<std::string, std::string>& player, std::string_view path,
                      std::vector<std::pair<std::string, std::string>> fields = {}) {
        // The uid goes in front of the caller's fields and the token travels separately, as the
        // service takes it. Callers therefore leave the uid out of `fields`.
        fields.insert(fields.begin(), {"uid", player.first});
        return ask(path, std::move(fields), player.second);
    }
    // A reply without an errCode reads as 0, so success and refusal can be compared in one table
    // column. The reply must have a `data` object, since indexing a const json by a missing key is
    // undefined.
    static int errCode(const nlohmann::json& reply) { return reply["data"].value("errCode", 0); }
    // The fields of a plausible report of a battle of `liveTime` seconds, without the player.
    static std::vector<std::pair<std::string, std::string>> reportFields(int liveTime, int money) {
        // Hero 1 and map 1 are what a new account may play. Gold is the value to watch: 10 seconds
        // carry 300 gold but not 301, so keep `money` within 30 times `liveTime` unless a refusal
        // is wanted.
        return {{"mapId", "1"},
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
                {"isKillBoss", "0"}};
    }
    // `battleId` names the battle the report ends.
    nlohmann::json endBattle(const std::pair<std::string, std::string>& player, int liveTime, int money,
                             std::optional<std::string> battleId = std::nullopt) {
        auto fields = reportFields(liveTime, money);
        // Without an id the field is left out altogether, because an empty battleId is refused as
        // malformed, while a missing one means the newest battle.
        if (battleId) fields.emplace_back("battleId", *battleId);
        return as(player, route::endBattle, std::move(fields));
    }
    // Returns the id as text, ready to be sent back as a form field. EXPECT is used because ASSERT
    // can only stand in functions that return void.
    std::string startBattle(const std::pair<std::string, std::string>& player) {
        auto reply = as(player, route::startBattle);
        EXPECT_EQ(reply["code"], 0);
        return std::to_string(reply["data"]["battleId"].get<int64_t>());
    }

    // Shared with the services that tests build for themselves, so that stepping past it expires a
    // session in each of them.
    static constexpr int64_t kSessionSeconds = 30 * 86400;
    // A fixed start makes the results independent of the real time. Time stands still until a test
    // adds to it, so two requests in a row happen in the same second.
    int64_t now = 1'700'000'000;
    int lastStatus = 0;
    // Must stay declared before `service`, which is built on it: members are constructed in this
    // order and destroyed in the reverse one.
    SqliteStorage storage;
    GameService service;
};

TEST_F(ServiceTest, AccessNeedsALiveTokenOfTheNamedPlayer) {
    auto a = login("device-aaaaaaaaaaaaaaaa");
    auto b = login("device-bbbbbbbbbbbbbbbb");
    // Two kinds of refusal are kept apart. A uid that is empty or not a number answers status 200
    // with its own errCode, while a token that is missing, altered or belongs to another player
    // answers 401.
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
    // The old token is refused while its session time is still running, so it is the second login
    // that ended it and not the clock.
    as(a, route::role);
    EXPECT_EQ(lastStatus, 401);
    // The second token has not been replaced by a later login, so only its age can refuse it here.
    now += kSessionSeconds + 1;  // past the expiry
    as(again, route::role);
    EXPECT_EQ(lastStatus, 401);
}

TEST_F(ServiceTest, TheTokenOfADeletedAccountIsNoLogin) {
    // A file is needed because the account is deleted through a second connection, and a SQLite
    // database in memory is private to the connection that opened it. The process id in the name
    // keeps test processes running side by side apart.
    const auto file =
        std::filesystem::temp_directory_path() / ("deleted_" + std::to_string(::getpid()) + ".sqlite");
    // Clears what an earlier run with the same process id may have left. Removing a file that does
    // not exist is no error.
    std::filesystem::remove(file);
    SqliteStorage storage(file.string());
    GameService service(storage, economy(), {true, kSessionSeconds}, [this] { return now; });
    // Hides the fixture's `ask`, which would go to the database in memory instead of this file. It
    // returns the whole answer, so the status is read from there and not from `lastStatus`.
    auto ask = [&](const std::string& uid, const std::string& token) {
        Fields f;
        f.set("uid", uid);
        return service.handle(routeOf(route::role), f, token);
    };
    Fields f;
    f.set("open_id", "device-aaaaaaaaaaaaaaaa");
    f.set("token", "token");
    auto reply = service.handle(routeOf(route::login), f, "").body;
    const std::string uid = reply["data"]["uid"], token = reply["data"]["token"];
    // Shows that the token works before the deletion, so the 401 below can only come from the
    // missing account.
    EXPECT_EQ(ask(uid, token).httpStatus, 200);
    // The temporary connection closes at the end of the statement. The running service is not told
    // of the deletion, so it has to find the account gone when the next request comes.
    SqliteDb(file.string()).exec(("DELETE FROM accounts WHERE uid = " + uid).c_str());
    auto refused = ask(uid, token);
    EXPECT_EQ(refused.httpStatus, 401);
    EXPECT_EQ(errCode(refused.body), err::unauthorized);
    std::filesystem::remove(file);
}

// What an event loop may answer itself: a read that begins at once, the same as on a worker; never
// a write, and never a read that would wait (the write turn of a database in memory is held).
TEST_F(ServiceTest, OnlyAReadThatNeedNotWaitIsAnsweredAtOnce) {
    const auto a = login();
    Fields read;
    read.set("uid", a.first);
    auto atOnce = service.answerAtOnce(routeOf(route::role), read, a.second);
    // The result is empty when the request is left to a worker, so it must be checked before it is
    // dereferenced below.
    ASSERT_TRUE(atOnce);
    const auto waited = service.handle(routeOf(route::role), read, a.second);
    EXPECT_EQ(atOnce->httpStatus, 200);
    EXPECT_EQ(atOnce->body, waited.body);
    // A refusal for a missing token is a finished answer too and is given at once, not passed on
    // to a worker.
    EXPECT_EQ(service.answerAtOnce(routeOf(route::role), read, "")->httpStatus, 401);

    Fields buy = read;
    buy.set("headImageId", "2");
    // The account could pay for this portrait, so the empty result is due to the route being a
    // write and not to a lack of gold.
    EXPECT_FALSE(service.answerAtOnce(routeOf(route::buyHeadImage), buy, a.second));
    // Being turned away must leave no trace: the second portrait of the list is still not owned.
    EXPECT_EQ(as(a, route::headImage)["data"]["headImageList"][1]["isGet"], false);

    {
        // Holds the write turn until the end of the block, which is why the two checks are inside
        // it.
        auto held = storage.begin(Intent::Write);
        EXPECT_FALSE(service.answerAtOnce(routeOf(route::role), read, a.second));
        // The health route needs neither uid nor token, yet it is left to a worker as well while
        // the turn is held.
        EXPECT_FALSE(service.answerAtOnce(routeOf(route::health), Fields{}, ""));
    }
    // The same request is answered once the turn is free, so the held write alone was the reason
    // for the empty result.
    EXPECT_TRUE(service.answerAtOnce(routeOf(route::role), read, a.second));
}

// On a file in WAL mode a read begins at once beside another process's held write; a read that
// fails for want of the database is left to a worker, which answers it unavailable.
TEST_F(ServiceTest, AReadAtOnceRunsBesideAHeldWriteAndLeavesAnUnreachableDatabaseToAWorker) {
    const auto file =
        std::filesystem::temp_directory_path() / ("at_once_" + std::to_string(::getpid()) + ".sqlite");
    std::filesystem::remove(file);
    // The tests of waiting above use the database in memory, where a read needs the write turn.
    // This one needs a file, where readers and a writer can go on together.
    SqliteStorage onFile(file.string());
    GameService service(onFile, economy(), {true, kSessionSeconds}, [this] { return now; });
    Fields f;
    f.set("open_id", "device-aaaaaaaaaaaaaaaa");
    f.set("token", "token");
    auto reply = service.handle(routeOf(route::login), f, "").body;
    Fields read;
    read.set("uid", std::string(reply["data"]["uid"]));
    const std::string token = reply["data"]["token"];
    {
        // Stands in for another process: a connection of its own, which knows nothing of the
        // service's locks in memory.
        SqliteDb other(file.string());
        // BEGIN IMMEDIATE takes SQLite's write lock at once instead of at the first write. Setting
        // gold to itself makes the transaction a real write without changing a value, and the
        // ROLLBACK below drops it.
        other.exec("BEGIN IMMEDIATE; UPDATE accounts SET gold = gold;");
        auto atOnce = service.answerAtOnce(routeOf(route::role), read, token);
        ASSERT_TRUE(atOnce);
        EXPECT_EQ(atOnce->httpStatus, 200);
        other.exec("ROLLBACK");
    }
    // WAL mode keeps two more files beside the database, and a left-over log must not be taken up
    // by the new database made under the same name.
    for (const char* suffix : {"", "-wal", "-shm"})
        std::filesystem::remove(file.string() + suffix);

    // A file gone before its first read: no read connection can open it.
    SqliteStorage gone(file.string());
    GameService unreachable(gone, economy(), {true, kSessionSeconds}, [this] { return now; });
    // The order is what the test needs: the storage must be built while the file can be opened and
    // lose it before a read asks for a connection.
    for (const char* suffix : {"", "-wal", "-shm"})
        std::filesystem::remove(file.string() + suffix);
    EXPECT_FALSE(unreachable.answerAtOnce(routeOf(route::health), Fields{}, ""));
    // The same request, given to a worker's path, has to end in an answer: 503 tells the client
    // that the database is unavailable.
    EXPECT_EQ(unreachable.handle(routeOf(route::health), Fields{}, "").httpStatus, 503);
}

TEST_F(ServiceTest, TheGoldOfAnAccountFromBeforeTheLedgerIsItsOpeningRow) {
    const auto file =
        std::filesystem::temp_directory_path() / ("ledger_" + std::to_string(::getpid()) + ".sqlite");
    std::filesystem::remove(file);
    {
        // Makes an ordinary database with one account and closes it at the end of the block,
        // before the tables are changed behind its back. The empty audit shows that gold and
        // ledger agree at the start.
        SqliteStorage fresh(file.string());
        GameService first(fresh, economy(), {true, kSessionSeconds}, [this] { return now; });
        Fields f;
        f.set("open_id", "device-aaaaaaaaaaaaaaaa");
        f.set("token", "token");
        first.handle(routeOf(route::login), f, "");
        EXPECT_TRUE(auditCommand(fresh).empty());
    }
    // as a build before the ledger (and before recorded migrations) left it
    SqliteDb(file.string()).exec("DELETE FROM ledger; DROP TABLE schema_migrations;");
    // Opening the storage is enough to bring the file up to date: no service is built and no
    // request is made before the audit finds nothing to report.
    SqliteStorage upgraded(file.string());
    EXPECT_TRUE(auditCommand(upgraded).empty());
    {
        SqliteDb db(file.string());
        // The statement belongs to `db`, which is opened in a block of its own so that both are
        // gone before the file is removed.
        auto& rows = db.prepare("SELECT reason, amount FROM ledger");
        ASSERT_TRUE(rows.step());
        EXPECT_EQ(rows.text(0), "carriedOver");
        // The 500 gold of a new account, written as one row: the opening balance equals what the
        // account held when its ledger was missing.
        EXPECT_EQ(rows.integer(1), 500);
        // A second row would count the same gold twice and make the ledger disagree with the
        // account.
        EXPECT_FALSE(rows.step());
    }
    std::filesystem::remove(file);
}

TEST_F(ServiceTest, TheDevelopmentLoginNeedsTheFlag) {
    // The fixture's service has the flag set and accepts this form, so the refusal of the same
    // form below comes from the flag alone.
    auto reply = ask(route::login, {{"state", "state"}, {"uid", "uid"}}, "");
    EXPECT_EQ(reply["code"], 0);
    SqliteStorage other(":memory:");
    // This service needs no moving time, so its clock is a constant and does not touch the
    // fixture.
    GameService closed(other, economy(), {false, 3600}, [] { return int64_t{1}; });
    Fields form;
    form.set("state", "state");
    form.set("uid", "uid");
    EXPECT_EQ(closed.handle(routeOf(route::login), form, "").body["data"]["errCode"], err::loginRefused);
    EXPECT_EQ(closed.handle(routeOf(route::accountLogin), Fields{}, "").body["data"]["errCode"], 1001);
}

TEST_F(ServiceTest, VideoGoldKeepsTheCoolDownAndStartsAgainOnANewServerDay) {
    auto p = login();
    // `getMoneyNum` is the count of videos paid for on this day, not an amount of gold: it runs 1,
    // 2, 3, and the fourth video is refused.
    EXPECT_EQ(as(p, route::advertisement, {{"adId", "1"}})["data"]["getMoneyNum"], 1);
    EXPECT_EQ(errCode(as(p, route::advertisement, {{"adId", "1"}})), err::adRefused);  // cooling
    // Each purpose cools down on its own: video 7 is accepted in the very second in which video 1
    // is refused.
    EXPECT_EQ(as(p, route::advertisement, {{"adId", "7"}})["code"], 0);                // another purpose
    // 24 seconds after the first video is one second too early. The refused attempts do not
    // restart the wait, since one more second is enough.
    now += 24;
    EXPECT_EQ(errCode(as(p, route::advertisement, {{"adId", "1"}})), err::adRefused);  // still cooling
    now += 1;  // 25 seconds: the last report may have taken five seconds longer on its way
    EXPECT_EQ(as(p, route::advertisement, {{"adId", "1"}})["data"]["getMoneyNum"], 2);
    now += 30;
    EXPECT_EQ(as(p, route::advertisement, {{"adId", "1"}})["data"]["getMoneyNum"], 3);
    now += 30;
    EXPECT_EQ(errCode(as(p, route::advertisement, {{"adId", "1"}})), err::adRefused);  // used up
    // A full day later the date has changed whatever the hour was, so the count starts again at 1.
    now += 86400;
    auto reply = as(p, route::advertisement, {{"adId", "1"}});
    EXPECT_EQ(reply["data"]["getMoneyNum"], 1);
    // Four videos were paid, three on the first day and one on the second, at 100 gold each: 500 +
    // 400 = 900. The refused ones and video 7 added nothing.
    EXPECT_EQ(reply["data"]["money"], 500 + 4 * 100);
    EXPECT_EQ(errCode(as(p, route::advertisement, {{"adId", "x"}})), err::malformed);
    EXPECT_EQ(lastStatus, 400);
}

TEST_F(ServiceTest, TalentsStopAtTheirTopLevelAndResetRefundsEverything) {
    auto p = login();
    // The mail pays for the whole test, as the five levels of talent 1 cost 3100 and a new account
    // has 500 gold.
    ASSERT_TRUE(sendMailCommand(storage, service.economy(), std::stoll(p.first), 10000, "gift", "", now));
    // One claim takes the gold of both waiting mails together: 300 from the one a new account
    // starts with and 10000 from the one just sent.
    EXPECT_EQ(as(p, route::getAllReward)["data"]["reward"][0]["num"], 300 + 10000);
    const int64_t gold = 500 + 300 + 10000;
    // Talent 1 costs 100, 200, 400, 800 and 1600 over its five levels.
    for (int level = 1; level <= 5; ++level) {
        auto bought = as(p, route::buyTalent, {{"talentId", "1"}});
        EXPECT_EQ(bought["data"]["level"], level);
    }
    // There is gold enough for a sixth level, so the refusal is about the level.
    EXPECT_EQ(errCode(as(p, route::buyTalent, {{"talentId", "1"}})), err::talentAtTop);
    EXPECT_EQ(as(p, route::talent)["data"]["talentList"][0]["level"], 5);
    // 3100 is the sum of the five prices of talent 1, and 100 is the first level of talent 2:
    // 10800 - 3200 = 7600 gold left.
    EXPECT_EQ(as(p, route::buyTalent, {{"talentId", "2"}})["data"]["money"], gold - 3100 - 100);
    // The refund covers both talents at what was paid for them, so the gold is back at 10800 and
    // the list below is empty.
    EXPECT_EQ(as(p, route::resetTalent)["data"]["money"], gold);
    EXPECT_TRUE(as(p, route::talent)["data"]["talentList"].empty());
    EXPECT_EQ(errCode(as(p, route::buyTalent, {{"talentId", "999"}})), err::unknownId);
}

TEST_F(ServiceTest, AReportCannotOutlastTheTimeSinceItsBattleStarted) {
    auto p = login();
    // Sends no battle id, so these reports are about the newest battle.
    auto end = [&](int liveTime, int money) { return endBattle(p, liveTime, money); };
    ASSERT_EQ(as(p, route::startBattle)["code"], 0);
    // The slack is one second: after 9 seconds a battle of 10 is accepted and one of 11 is
    // refused.
    now += 9;
    EXPECT_EQ(errCode(end(11, 10)), err::implausibleReport);  // 9 seconds and the clocks' slack
    EXPECT_EQ(errCode(end(0, 1)), err::implausibleReport);    // no gold without time played
    EXPECT_EQ(errCode(end(10, 301)), err::implausibleReport);
    EXPECT_EQ(end(10, 300)["data"]["money"], 500 + 300);  // the refusals left the battle open
    // The accepted report closed the battle. The same report sent again finds none open and is not
    // paid twice.
    EXPECT_EQ(errCode(end(10, 300)), err::noOpenBattle);
}

TEST_F(ServiceTest, AReportNamingItsBattleEndsItOnceJudgedOnItsOwnTimeHoweverLateItComes) {
    auto p = login();
    // The ids are kept because the battles end out of order, and a report without an id could only
    // mean the second one.
    const std::string first = startBattle(p);
    now += 20;
    const std::string second = startBattle(p);
    EXPECT_GT(std::stoll(second), std::stoll(first));
    now += 1000;  // the first battle's report comes late, after the second one started

    // The first battle ended before the second started: 20 seconds and the slack, not 1020.
    EXPECT_EQ(errCode(endBattle(p, 30, 10, first)), err::implausibleReport);
    // 21 seconds is exactly the 20 between the two starts plus one of slack.
    EXPECT_EQ(endBattle(p, 21, 10, first)["data"]["money"], 500 + 10);
    // A report that names its battle learns that it has already ended, which is a different code
    // from having no battle open.
    EXPECT_EQ(errCode(endBattle(p, 21, 10, first)), err::battleAlreadyEnded);
    // The newest battle has nothing after it: the time since its start bounds it.
    EXPECT_EQ(endBattle(p, 300, 10, second)["data"]["money"], 500 + 20);
    EXPECT_EQ(errCode(endBattle(p, 300, 10, second)), err::battleAlreadyEnded);
    EXPECT_EQ(errCode(endBattle(p, 1, 0)), err::noOpenBattle);  // the newest is ended
}

TEST_F(ServiceTest, BackToBackBattlesAreNeverCreditedMoreSecondsThanHavePassed) {
    auto p = login();
    startBattle(p);
    // No time has passed since the start, so this one second uses up the whole slack. The slack is
    // granted once and not anew for each battle.
    EXPECT_EQ(endBattle(p, 1, 30)["code"], 0);  // within the clocks' slack
    for (int i = 0; i < 5; ++i) {
        startBattle(p);
        auto refused = endBattle(p, 1, 30);
        EXPECT_EQ(errCode(refused), err::implausibleReport);
        // Several rules share the code for an implausible report, so the message is checked to be
        // sure that this rule refused it.
        EXPECT_NE(refused["msg"].get<std::string>().find("more battle time than has passed"),
                  std::string::npos);
    }
    now += 3;  // three more seconds have passed: three more battle seconds fit, not four
    // Refused reports leave their battles open, so this ends the last one started in the loop.
    // Credited so far: 1 + 3 = 4 seconds, against 3 passed and 1 of slack, which leaves nothing
    // for the next battle.
    EXPECT_EQ(endBattle(p, 3, 30)["code"], 0);
    startBattle(p);
    EXPECT_EQ(errCode(endBattle(p, 1, 30)), err::implausibleReport);
    // Resetting talents is used here to read the gold: with no talent bought it refunds nothing.
    // Two accepted reports of 30 make 560.
    EXPECT_EQ(as(p, route::resetTalent)["data"]["money"], 500 + 60);
}

TEST_F(ServiceTest, AHeroOrMapNotOwnedIsPlayedOnlyInTheBattleAfterATrialVideo) {
    auto p = login();
    // Builds a report of 100 seconds with the given hero and map in place of the owned ones, for a
    // battle named by its id.
    auto report = [&](const std::string& heroId, const std::string& mapId, const std::string& battle) {
        auto fields = reportFields(100, 10);
        for (auto& [k, v] : fields) {
            if (k == "heroId") v = heroId;
            if (k == "mapId") v = mapId;
        }
        fields.emplace_back("battleId", battle);
        return as(p, route::endBattle, std::move(fields));
    };
    // The rows run in order on one account and are not independent: a video counts for the battle
    // started after it. Video 3 opens a hero and video 4 a map, and neither opens the other. The
    // seventh row plays hero 2 again without a new video and is refused.
    struct Case {
        const char* adId;  // watched before the battle, or none
        const char* heroId;
        const char* mapId;
        int errCode;
        const char* why;
    } cases[] = {
        {nullptr, "2", "1", err::implausibleReport, "hero is not owned"},
        {nullptr, "1", "2", err::implausibleReport, "map is not unlocked"},
        {"3", "2", "1", 0, ""},
        {"3", "1", "2", err::implausibleReport, "map is not unlocked"},
        {"4", "1", "2", 0, ""},
        {"4", "2", "2", err::implausibleReport, "hero is not owned"},
        {nullptr, "2", "1", err::implausibleReport, "hero is not owned"},  // the trial was used
        {nullptr, "1", "1", 0, ""},
    };
    int64_t gold = 500;
    for (const auto& c : cases) {
        if (c.adId) {
            ASSERT_EQ(as(p, route::advertisement, {{"adId", c.adId}})["code"], 0);
        }
        // A refused report leaves its battle open, so each round starts a new one and names it,
        // and earlier rounds cannot be ended by mistake.
        const std::string battle = startBattle(p);
        // The report claims 100 seconds, so that much time has to pass first. Otherwise the row
        // would be refused for its time and not for its hero or map.
        now += 100;
        auto reply = report(c.heroId, c.mapId, battle);
        EXPECT_EQ(errCode(reply), c.errCode) << c.heroId << " " << c.mapId;
        // An accepted row has an empty `why`, which is found in any string, so the one check
        // serves both outcomes.
        EXPECT_NE(reply["msg"].get<std::string>().find(c.why), std::string::npos) << reply.dump();
        if (c.errCode == 0) gold += 10;
        EXPECT_EQ(as(p, route::resetTalent)["data"]["money"], gold);  // a refusal changed nothing
        now += 100;                                                   // beyond every video's cool-down
    }
}

TEST(WaveLimits, TheScheduleIsCountedWithItsMinuteCaps) {
    // The three strings are parallel lists: the same position in `monster`, `mount` and `fom`
    // gives a wave's monster, its number and the way it arrives.
    auto row = [](int tms, const char* monster, const char* mount, const char* fom) {
        game::MapLevelClass r;
        r.tms = tms;
        r.monster = monster;
        r.mount = mount;
        r.fom = fom;
        EXPECT_FALSE(r.updateData());
        return r;
    };
    // Minute 1: five of monster 1 one a second, monster 2 all at once (3), run packs of 20 every
    // ten seconds capped at 30, the boss (9) at second 30. Minute 2 has no row: minute 1's caps
    // hold on. Minute 3: 60 of monster 1, one a second.
    const std::vector<game::MapLevelClass> rows = {row(1, "1,2,4,9", "5,3,30,1", "2,1,6,5"),
                                                   row(3, "1", "60", "2")};
    game::MonsterClass goldDropper;
    goldDropper.id = 2;
    goldDropper.item = 4;
    // The expected gold below is the full 3 times 5, not half of it: a limit has to allow for the
    // luckiest run, so the chance of a drop does not lower it.
    goldDropper.probability = 0.5;
    game::PropClass pile;
    pile.id = 4;
    pile.kind = 2;
    pile.number = 5;
    // Monster 9 is the boss and 200 the last second counted. That second can be looked up itself,
    // as the check of `dropGoldBy[200]` does.
    const WaveLimits w = waveLimits(rows, {goldDropper}, {pile}, 9, 200);
    // The counts are running totals up to a second. In second 1 there is the first of the five
    // single monsters and the three that come together.
    EXPECT_EQ(w.monstersBy[1], 1 + 3);
    EXPECT_EQ(w.monstersBy[5], 5 + 3);
    EXPECT_EQ(w.monstersBy[10], 5 + 3 + 20);
    // The second pack of 20 would bring the run to 40, but the cap of 30 cuts it to 10 more.
    EXPECT_EQ(w.monstersBy[20], 5 + 3 + 30);
    EXPECT_EQ(w.monstersBy[30], 5 + 3 + 30 + 1);
    // 5 + 3 + 30 + 1 = 39. All waves of minute 1 have reached their caps, so the minute without a
    // row adds nothing.
    EXPECT_EQ(w.monstersBy[120], 39);
    // The row of minute 3 begins to count at second 121, so five more monsters have come by second
    // 125.
    EXPECT_EQ(w.monstersBy[125], 39 + 5);
    EXPECT_EQ(w.dropGoldBy[200], 3 * 5);
    EXPECT_EQ(w.bossSecond, 30);
}

TEST_F(ServiceTest, AReportWithoutABattleIdEndsTheNewestBattleAsBefore) {
    auto p = login();
    // Both battles start in the same second, which leaves the older one no length beyond the
    // slack. That decides the last two checks.
    const std::string older = startBattle(p);
    startBattle(p);
    now += 10;
    EXPECT_EQ(endBattle(p, 10, 5)["code"], 0);
    // Once the newest battle has ended, a report without an id does not fall back to an older one
    // that is still open.
    EXPECT_EQ(errCode(endBattle(p, 10, 5)), err::noOpenBattle);
    // The older battle is still open for its own report, bounded by the newer start.
    EXPECT_EQ(errCode(endBattle(p, 10, 5, older)), err::implausibleReport);
    // One second is the slack alone, as no time lies between the two starts. Two reports of 5 gold
    // make 510.
    EXPECT_EQ(endBattle(p, 1, 5, older)["data"]["money"], 500 + 10);
}

TEST_F(ServiceTest, OnlyTheAccountsOwnKeptBattlesCanBeEnded) {
    auto a = login("device-aaaaaaaaaaaaaaaa");
    auto b = login("device-bbbbbbbbbbbbbbbb");
    const std::string mine = startBattle(a);
    // The `<=` starts one battle more than are kept, so the first of b's battles is dropped.
    for (int i = 0; i <= kBattlesKept; ++i)
        startBattle(b);
    // Ids are handed out in one sequence for all accounts, so b's first battle has the number
    // after a's.
    const std::string forgotten = std::to_string(std::stoll(mine) + 1);  // b's first, beyond the kept
    now += 10;
    // Another player's battle, a forgotten one and a number not yet given out get the same answer,
    // so a reply does not tell which ids exist. Text that is no positive number is malformed and
    // answers 400.
    struct Case {
        std::pair<std::string, std::string> player;
        std::string battleId;
        int status, errCode;
    } cases[] = {
        {b, mine, 200, err::noOpenBattle},     {b, forgotten, 200, err::noOpenBattle},
        {a, "999999", 200, err::noOpenBattle}, {a, "0", 400, err::malformed},
        {a, "1x", 400, err::malformed},        {a, "", 400, err::malformed},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(errCode(endBattle(c.player, 5, 5, c.battleId)), c.errCode) << c.battleId;
        EXPECT_EQ(lastStatus, c.status) << c.battleId;
    }
    // b's loop used the ids from `forgotten` to `forgotten + kBattlesKept`, so the next one is one
    // higher. Refused reports use up no ids. This start also pushes out b's oldest kept battle,
    // `forgotten + 1`.
    EXPECT_EQ(startBattle(b), std::to_string(std::stoll(forgotten) + kBattlesKept + 1));
    // This is now the oldest battle kept. It may claim one second only, because b's next battle
    // started in the same second.
    EXPECT_EQ(endBattle(b, 1, 5, std::to_string(std::stoll(forgotten) + 2))["code"], 0);  // still kept
    // Battles are kept per account: the many starts of b have not pushed out a's only one.
    EXPECT_EQ(endBattle(a, 5, 5, mine)["code"], 0);
}

TEST_F(ServiceTest, TheOpenBattleOfAnOlderDatabaseCarriesOver) {
    const auto file =
        std::filesystem::temp_directory_path() / ("battles_" + std::to_string(::getpid()) + ".sqlite");
    std::filesystem::remove(file);
    // Declared outside the block because the login made by the first service is used again after
    // the upgrade: sessions are stored in the file.
    std::pair<std::string, std::string> p;
    {
        SqliteStorage fresh(file.string());
        GameService first(fresh, economy(), {true, kSessionSeconds}, [this] { return now; });
        Fields f;
        f.set("open_id", "device-aaaaaaaaaaaaaaaa");
        f.set("token", "token");
        auto reply = first.handle(routeOf(route::login), f, "").body;
        p = {reply["data"]["uid"], reply["data"]["token"]};
    }
    {
        SqliteDb old(file.string());  // as the build before battle ids left it: one open battle per account
        // Dropping the record of migrations along with the new table makes the next opening treat
        // the file as an old one.
        old.exec(
            "DROP TABLE battle_runs; DROP TABLE schema_migrations; "
            "CREATE TABLE battles(uid INTEGER PRIMARY KEY, started_at INTEGER NOT NULL);");
        // The uid can be put into the SQL text as it is because the service gave it out and it is
        // a number.
        old.exec(("INSERT INTO battles VALUES (" + p.first + ", " + std::to_string(now) + ")").c_str());
    }
    SqliteStorage upgraded(file.string());
    GameService later(upgraded, economy(), {true, kSessionSeconds}, [this] { return now; });
    // Moved after the reopening: the ten seconds claimed below are counted from the start stored
    // in the old table.
    now += 10;
    Fields f;
    f.set("uid", p.first);
    for (auto& [k, v] : reportFields(10, 7))
        f.set(k, v);
    // The report has no battle id, as the older client would send it, and still ends the battle
    // carried over: 500 + 7 gold.
    EXPECT_EQ(later.handle(routeOf(route::endBattle), f, p.second).body["data"]["money"], 500 + 7);
    std::filesystem::remove(file);
}

TEST_F(ServiceTest, ConcurrentPurchasesNeverSpendTheSameGoldTwice) {
    auto p = login();  // 500 gold: two portraits of 200 fit, a third does not
    std::vector<std::thread> threads;
    // Counts only the successes for portrait 2. It is atomic because six threads add to it.
    std::atomic<int> bought = 0;
    for (int id : {2, 2, 2, 2, 2, 2}) {
        // `id` is captured by value: the loop variable is gone or changed by the time the thread
        // reads it.
        threads.emplace_back([&, id] {
            bought += as(p, route::buyHeadImage, {{"headImageId", std::to_string(id)}})["code"] == 0;
        });
    }
    // Other portraits compete for the same gold. Their results are not counted, since which of
    // them can still be paid depends on the order in which the threads run.
    for (int id : {4, 5})
        threads.emplace_back([&, id] { as(p, route::buyHeadImage, {{"headImageId", std::to_string(id)}}); });
    for (auto& t : threads)
        t.join();
    EXPECT_EQ(bought, 1);
    auto heads = as(p, route::headImage)["data"]["headImageList"];
    // Adds up the prices of what the account ended up owning, to compare with the gold that is
    // missing.
    int64_t spent = 0;
    for (const auto& h : heads)
        spent += h["isGet"].get<bool>() ? h["price"].get<int64_t>() : 0;
    auto gold = as(p, route::resetTalent)["data"]["money"].get<int64_t>();
    EXPECT_GE(gold, 0);
    // Holds for any order of the threads. If two purchases had both read 500 and both written 300,
    // the gold left and the 400 spent would add up to 700.
    EXPECT_EQ(gold + spent, 500);
}

TEST_F(ServiceTest, MalformedRequestsAnswerAnErrorEnvelopeAndChangeNothing) {
    auto p = login();
    // A number that cannot be read answers 400, and one that can be read but names nothing answers
    // 200 with its own code. The portrait route differs: a missing or unreadable id gets its own
    // codes with status 200.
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
        // The code stands in two places, at the top of the envelope and as errCode in its data,
        // and both must agree.
        EXPECT_EQ(reply["code"], c.errCode) << what;
        EXPECT_EQ(errCode(reply), c.errCode) << what;
        EXPECT_TRUE(reply["msg"].is_string()) << what;
    }
    // Looks at the stored account once after the whole table: the starting gold, the first hero
    // and the one welcome mail show that none of the requests left a trace.
    auto account = showAccountCommand(storage, std::stoll(p.first));
    ASSERT_TRUE(account);
    EXPECT_EQ((*account)["gold"], 500);
    EXPECT_EQ((*account)["heroes"], nlohmann::json::array({1}));
    EXPECT_EQ((*account)["mails"].size(), 1u);
    // A uid without an account yields an empty result rather than an empty account.
    EXPECT_FALSE(showAccountCommand(storage, 424242));
}

// Each number a route reads, in a form other than its plain decimal or beyond its range, is refused
// and changes nothing, where the plain value is carried out.
TEST_F(ServiceTest, EveryNumberARouteReadsIsAWholeDecimalInItsRange) {
    auto p = login();
    const int64_t uid = std::stoll(p.first);
    // Claimed right below, this gold pays for every purchase in the list, so that no plain request
    // fails for lack of it.
    ASSERT_TRUE(sendMailCommand(storage, service.economy(), uid, 10000, "gift", "", now));
    ASSERT_EQ(as(p, route::getAllReward)["code"], 0);
    // Portrait 3 has to be owned before the list of requests can put it to use.
    ASSERT_EQ(as(p, route::buyHeadImage, {{"headImageId", "3"}})["code"], 0);
    // Sent after the claim, so this is the one mail still waiting, and the loop below finds its id
    // for the claim by id.
    ASSERT_TRUE(sendMailCommand(storage, service.economy(), uid, 50, "gift", "", now));
    std::string mailId;
    const auto mails = as(p, route::mailList)["data"]["mailList"];
    for (const auto& mail : mails) {
        if (!mail["isGet"].get<bool>()) mailId = mail["id"];
    }
    ASSERT_FALSE(mailId.empty());
    ASSERT_EQ(as(p, route::startBattle)["code"], 0);
    // Long enough for the report of 10 seconds, whose 300 gold is the most that this time allows.
    now += 20;

    using Form = std::vector<std::pair<std::string, std::string>>;
    const Form report = {{"mapId", "1"},     {"heroId", "1"},    {"heroLv", "2"},       {"liveTime", "10"},
                         {"money", "300"},   {"killNum", "10"},  {"partnerList", "[]"}, {"skillSum", "1"},
                         {"wispDic", "{}"},  {"passDic", "{}"},  {"propDic", "{}"},     {"canDesDic", "{}"},
                         {"enemyDic", "{}"}, {"isKillBoss", "0"}};
    // In the order they run: each plain request changes the account the next ones start from.
    const std::pair<std::string_view, Form> requests[] = {
        {route::buyRole, {{"roleId", "2"}}},
        {route::buyHeadImage, {{"headImageId", "2"}}},
        {route::useHeadImage, {{"headImageId", "3"}}},
        {route::buyTalent, {{"talentId", "1"}}},
        {route::advertisement, {{"adId", "1"}}},
        {route::getReward, {{"mailId", mailId}}},
        {route::endBattle, report},
    };
    // Spellings of a number that a lenient parser would accept or cut down to `v`, and some that
    // are no number. For 2 the first one is 4294967298, which is 2^32 + 2 and becomes 2 again in
    // 32 bits.
    auto badForms = [](const std::string& v) {
        return std::vector<std::string>{
            std::to_string(std::stoll(v) + (int64_t{1} << 32)),  // v again once cut to 32 bits
            "99999999999999999999999",
            "-" + v,
            "+" + v,
            "0" + v,
            " " + v,
            v + " ",
            v + "x",
            v + ".0",
            v + "e0",
            "1e3",
            "0x" + v,
            "",
        };
    };
    for (const auto& [path, fields] : requests) {
        Form form = fields;
        // The uid is a number that the service reads as well, so it goes through the same bad
        // forms as the other fields.
        form.insert(form.begin(), {"uid", p.first});
        for (const auto& [name, value] : form) {
            // Passes over the fields that hold JSON lists and objects. The cast is needed because
            // `isdigit` is undefined for negative values of char.
            if (value.empty() || !std::isdigit(static_cast<unsigned char>(value[0]))) continue;
            for (const auto& bad : badForms(value)) {
                // Taken anew before each attempt, so a change is blamed on the very request that
                // made it.
                const auto before = showAccountCommand(storage, uid);
                // A copy is altered, so `form` keeps its plain values for the request at the end
                // and the references of the loop stay valid.
                Form changed = form;
                for (auto& field : changed) {
                    if (field.first == name) field.second = bad;
                }
                auto reply = ask(path, changed, p.second);
                const std::string what = std::string(path) + " " + name + "=\"" + bad + "\"";
                EXPECT_NE(reply["code"], 0) << what;
                // Which code comes back is left open, because it differs: the uid and the
                // portraits have codes of their own.
                EXPECT_NE(errCode(reply), 0) << what;
                EXPECT_EQ(showAccountCommand(storage, uid), before) << what;
            }
        }
        // Run after its bad forms, the plain request must succeed. This shows that those were
        // refused for their spelling and not because the request was impossible, and it prepares
        // the account for the next route.
        EXPECT_EQ(ask(path, form, p.second)["code"], 0) << path;
    }
}

TEST(Fields, IntegersHaveOneSpellingAndFit64Bits) {
    // One value has one spelling: no plus sign, no leading zero, no blanks, and zero is not
    // written with a minus. The two ends of the 64-bit range are accepted, and one past the upper
    // end is refused instead of wrapping round.
    const std::pair<std::string_view, std::optional<int64_t>> cases[] = {
        {"0", 0},
        {"5", 5},
        {"-5", -5},
        {"9223372036854775807", INT64_MAX},
        {"-9223372036854775808", INT64_MIN},
        {"9223372036854775808", std::nullopt},
        {"99999999999999999999999", std::nullopt},
        {"", std::nullopt},
        {"-", std::nullopt},
        {"-0", std::nullopt},
        {"05", std::nullopt},
        {"+5", std::nullopt},
        {" 5", std::nullopt},
        {"5 ", std::nullopt},
        {"5x", std::nullopt},
        {"5.0", std::nullopt},
        {"1e3", std::nullopt},
        {"0x5", std::nullopt},
    };
    for (const auto& [text, value] : cases)
        EXPECT_EQ(parseInteger(text), value) << '"' << text << '"';

    Fields f;
    // 2^32 + 2, which would pass as 2 if it were cut to 32 bits before the range check.
    f.set("id", "4294967298");
    f.set("small", "-1");
    EXPECT_EQ(f.integer("id", 0, INT64_MAX).value(), 4294967298);
    // The same text is accepted with the wider limit above, so the limit the caller gives decides,
    // and a value outside it is an error and not clamped.
    EXPECT_EQ(f.integer("id", 0, INT32_MAX).error().errCode, err::malformed);
    EXPECT_EQ(f.integer("small", 0, 10).error().errCode, err::malformed);
    EXPECT_EQ(f.integer("small", -10, 10).value(), -1);
    // A field that is not there gives the same code as one that cannot be read, so callers need no
    // check of their own.
    EXPECT_EQ(f.integer("missing", 0, 10).error().errCode, err::malformed);
}

TEST(Envelope, CarriesTheDataOrTheErrCode) {
    EXPECT_EQ(envelope(nlohmann::json{{"money", 5}}),
              nlohmann::json::parse(R"({"code":0,"msg":"ok","data":{"money":5}})"));
    // A refusal has its code at the top and again inside the data, which is where `errCode` in the
    // fixture looks for it.
    EXPECT_EQ(envelope(refuse(err::notEnoughGold, "not enough gold")),
              nlohmann::json::parse(R"({"code":3001,"msg":"not enough gold","data":{"errCode":3001}})"));
}

TEST(Economy, AnIdTheTablesLackNamesTheFileAndTheKey) {
    // Starts from the real rules, so the id added below is the one thing wrong and the error must
    // be about it.
    auto rules =
        nlohmann::json::parse(std::ifstream(std::string(HORDE_CONTENT_DIR) + "/server/economy.json"));
    rules["starterAbilities"].push_back(19);
    const auto file = ::testing_support::testDataDir() / ("economy_" + std::to_string(::getpid()));
    std::filesystem::create_directories(file.parent_path());
    // The temporary stream is flushed and closed at the end of this statement, before the file is
    // read back.
    std::ofstream(file) << rules.dump();
    auto loaded = loadEconomy(HORDE_CONTENT_DIR, file);
    // Removed before the checks, because a failing ASSERT leaves the test at once and would leave
    // the file behind.
    std::filesystem::remove(file);
    ASSERT_FALSE(loaded);
    // The three checks together cover what someone editing the rules needs: the file read, the key
    // with the bad id, and the table that lacks it.
    EXPECT_NE(loaded.error().find(file.string()), std::string::npos) << loaded.error();
    EXPECT_NE(loaded.error().find("\"starterAbilities\" names 19"), std::string::npos) << loaded.error();
    EXPECT_NE(loaded.error().find("abilityDB.json"), std::string::npos) << loaded.error();
}

TEST(Nickname, RulesTable) {
    const std::vector<std::string> words = {"管理员", "gm"};
    // Length counts characters and not bytes: six Chinese characters fit and seven do not. "hello"
    // is refused although five letters would fit. The name \xE5\x8B breaks off in the middle of a
    // UTF-8 character. Forbidden words are found inside a longer name and in either case, so "GM"
    // matches "gm".
    struct Case {
        const char* name;
        int errCode;
        const char* stored;
    } cases[] = {
        {"勇者", 0, "勇者"},
        {"a勇", 0, "a勇"},
        {"六个字的名字", 0, "六个字的名字"},
        {"Ａ勇", 0, "A勇"},  // full-width letters are stored as the letters they are
        {"七个字的名字啊", err::nicknameInvalid, ""},
        {"", err::nicknameInvalid, ""},
        {"hello", err::nicknameInvalid, ""},
        {"勇\n者", err::nicknameInvalid, ""},
        {"\xE5\x8B", err::nicknameInvalid, ""},
        {"我是管理员", err::nicknameForbidden, ""},
        {"GM勇者", err::nicknameForbidden, ""},
        {"ＧＭ勇者", err::nicknameForbidden, ""},        // full-width
        {"ｇｍ勇者", err::nicknameForbidden, ""},        // full-width lower case
        {"管\u200B理员", err::nicknameInvalid, ""},      // zero-width space inside
        {"\u202E员理管", err::nicknameInvalid, ""},      // right-to-left override
        {"管理员\u2066", err::nicknameInvalid, ""},      // isolate mark
        {"g\u00ADm勇", err::nicknameInvalid, ""},        // soft hyphen
        {"勇\uFEFF", err::nicknameInvalid, ""},          // byte order mark
        {"勇\u0085者", err::nicknameInvalid, ""},        // C1 control
        {"\u3392勇者勇者勇", err::nicknameInvalid, ""},  // one sign, three letters: 7 long
    };
    for (const auto& c : cases) {
        // The limits 1 and 6 apply to the name after its wide and combined signs have been turned
        // into plain letters. The last row is six characters as typed and is still too long.
        auto stored = normalizeNickname(c.name, 1, 6, words);
        EXPECT_EQ(stored ? 0 : stored.error().errCode, c.errCode) << c.name;
        if (stored) {
            // What is stored is the changed form, not the typed one, and it keeps its case
            // although forbidden words are matched without regard to it.
            EXPECT_EQ(stored.value(), c.stored) << c.name;
        }
    }
}

TEST(BattleReport, PlausibilityTable) {
    const Economy e = economy();
    // Starts from a report that passes and applies a few changes, so a refusal can be traced to
    // the fields a row names.
    auto report = [](std::vector<std::pair<std::string, std::string>> changes) {
        Fields f;
        // A map, so that a change replaces the value of its field instead of adding a second one.
        // `canDesDic` and `enemyDic` are left out, and the unchanged report still passes.
        std::map<std::string, std::string> v = {
            {"mapId", "1"},      {"heroId", "1"},           {"heroLv", "5"},
            {"liveTime", "100"}, {"money", "300"},          {"killNum", "200"},
            {"skillSum", "3"},   {"partnerList", "[2]"},    {"wispDic", R"({"1":{}})"},
            {"passDic", "{}"},   {"propDic", R"({"4":2})"}, {"isKillBoss", "0"}};
        for (auto& [k, val] : changes)
            v[k] = val;
        for (auto& [k, val] : v)
            f.set(k, val);
        return f;
    };
    // Malformed means a field cannot be read as its kind: not a number, beyond 32 bits, or a list
    // where an object belongs. Implausible means it was read and breaks a rule of the game.
    // Numbers inside the JSON fields count as implausible even when they are too large. The money
    // 2147483948 is 2^31 + 300, just past the signed range.
    const std::pair<std::vector<std::pair<std::string, std::string>>, int> cases[] = {
        {{}, 0},
        {{{"liveTime", "841"}}, err::implausibleReport},
        // Map 1's waves bring 10 monsters in the first ten seconds, with 100 more allowed.
        {{{"liveTime", "10"}, {"killNum", "110"}}, 0},
        {{{"liveTime", "10"}, {"killNum", "111"}}, err::implausibleReport},
        // Its boss comes at second 721.
        {{{"liveTime", "721"}, {"isKillBoss", "1"}}, 0},
        {{{"liveTime", "720"}, {"isKillBoss", "1"}}, err::implausibleReport},
        {{{"liveTime", "0"}, {"isKillBoss", "1"}, {"money", "0"}, {"killNum", "0"}}, err::implausibleReport},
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
        {{{"propDic", R"({"04":2})"}}, err::implausibleReport},  // pickup 4 a second way
        {{{"wispDic", R"({"01":{}})"}}, err::implausibleReport},
        {{{"propDic", R"({"4":18446744073709551615})"}}, err::implausibleReport},  // -1 in 64 bits
        {{{"propDic", R"({"4":2.5})"}}, err::implausibleReport},
        {{{"partnerList", "[18446744073709551618]"}}, err::implausibleReport},  // 2 beyond 64 bits
        {{{"heroLv", "4294967301"}}, err::malformed},                           // 5 once cut to 32 bits
        {{{"money", "2147483948"}}, err::malformed},                            // beyond 32 bits
        {{{"isKillBoss", "true"}}, err::malformed},
        {{{"money", "12abc"}}, err::malformed},
        {{{"wispDic", "[1]"}}, err::malformed},
    };
    for (const auto& [changes, code] : cases) {
        // Judges the report by its content and the economy tables alone. No account or battle is
        // involved here; the checks against the time passed are made by the service.
        auto result = readBattleReport(report(changes), e);
        // The label is the first changed field of the row, or "valid" for the row that changes
        // nothing and has no first entry to name.
        EXPECT_EQ(result ? 0 : result.error().errCode, code)
            << (changes.empty() ? "valid" : changes[0].first);
    }
}

}  // namespace
}  // namespace server
