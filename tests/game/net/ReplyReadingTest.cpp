/*
 * Covers what goes to the server and what comes back: form encoding, the fields of a battle
 * report, the reading of JSON data into reply structs, and the rule for which URLs may be
 * requested. Each readReply overload picks its target by the struct's type and returns false when
 * the data does not fit it. Numbers are accepted as JSON numbers or as text, but must fit the
 * member they are read into.
 */
#include <gtest/gtest.h>

#include <climits>

#include "engine/net/UrlPolicy.h"
#include "game/net/ApiReplies.h"
#include "game/net/FormEncoding.h"
#include "game/net/GameApi.h"

namespace game {
namespace {

using nlohmann::json;

TEST(FormEncoding, KeepsFieldOrderAndEncodesUtf8) {
    HttpForm form;
    form.AddField("uid", "10001");
    form.AddField("nickname", "勇者 A&B=C+");
    form.AddField("adId", 3);
    // A space becomes %20 and a literal plus %2B, so the two stay distinct. Escaping & and = keeps
    // a value from being read as another field.
    EXPECT_EQ(encodeForm(form), "uid=10001&nickname=%E5%8B%87%E8%80%85%20A%26B%3DC%2B&adId=3");
    EXPECT_EQ(encodeForm(HttpForm{}), "");
}

TEST(BattleReportForm, SendsTheFieldsInOrderWithJsonTextAndABossFlagOfOneOrZero) {
    BattleReport report;
    report.mapId = 2;
    report.partnerList = {3, 5};
    report.propDic = {{"4", 2}};
    report.isKillBoss = true;
    HttpForm form = report.toForm("7");
    std::vector<std::string> names;
    for (const auto& [name, value] : form.fields())
        names.push_back(name);
    // The order is compared as well as the names. No battleId appears because the report was not
    // given one.
    EXPECT_EQ(names, (std::vector<std::string>{"uid", "mapId", "heroId", "heroLv", "liveTime", "money",
                                               "killNum", "partnerList", "skillSum", "wispDic", "passDic",
                                               "propDic", "canDesDic", "enemyDic", "isKillBoss"}));
    EXPECT_EQ(*form.find("partnerList"), "[3,5]");
    EXPECT_EQ(*form.find("propDic"), R"({"4":2})");
    // A dictionary left empty is still sent, as an empty object.
    EXPECT_EQ(*form.find("enemyDic"), "{}");
    EXPECT_EQ(*form.find("isKillBoss"), "1");
    report.isKillBoss = false;
    EXPECT_EQ(*report.toForm("7").find("isKillBoss"), "0");
}

TEST(BattleReportForm, NamesItsBattleLastWhenTheStartGaveOne) {
    BattleReport report;
    // find() gives a null pointer for a field that is not in the form, so it has to be checked
    // before it is dereferenced.
    EXPECT_EQ(report.toForm("7").find("battleId"), nullptr);
    report.battleId = 4242;
    HttpForm form = report.toForm("7");
    EXPECT_EQ(form.fields().back(), (std::pair<std::string, std::string>{"battleId", "4242"}));
}

TEST(StartBattleReply, ReadsAnOptionalBattleId) {
    // The lists are complete in every case, so only battleId decides the outcome.
    const json lists = {{"abilityIds", {1}}, {"passiveIds", {2}}, {"talentList", json::array()}};
    struct Case {
        json battleId;  // null: absent
        bool ok;
        // An absent id reads as 0, which is why a 0 sent by the server is refused: it could not be
        // told from no id. The value 2^40 shows that the member holds more than 32 bits.
        int64_t read;
    } cases[] = {
        {nullptr, true, 0}, {17, true, 17}, {"17", true, 17},  {int64_t{1} << 40, true, int64_t{1} << 40},
        {0, false, 0},      {-3, false, 0}, {"17x", false, 0}, {1.5, false, 0},
        {true, false, 0},   {"", false, 0},
    };
    for (const auto& c : cases) {
        json data = lists;
        if (!c.battleId.is_null()) data["battleId"] = c.battleId;
        StartBattleReply reply;
        EXPECT_EQ(readReply(data, reply), c.ok) << data.dump();
        if (c.ok) {
            EXPECT_EQ(reply.battleId, c.read) << data.dump();
        }
    }
}

TEST(RewardReply, ReadsAnArrayAStringOfOneOrNothingAlike) {
    // Only entries with both type 1 and subType 1 count as gold: 30 plus the 12 written as text
    // makes 42. The 500 and the 700 each match on one of the two alone.
    const json rewards = json::array({{{"type", 1}, {"subType", 1}, {"num", 30}},
                                      {{"type", 2}, {"subType", 1}, {"num", 500}},
                                      {{"type", 1}, {"subType", 2}, {"num", 700}},
                                      {{"type", "1"}, {"subType", "1"}, {"num", "12"}}});
    const std::pair<json, int> cases[] = {
        {{{"reward", rewards}}, 42},
        {{{"reward", rewards.dump()}}, 42},
        {{{"reward", ""}}, 0},
        {{{"reward", nullptr}}, 0},
    };
    for (const auto& [data, gold] : cases) {
        RewardReply reply;
        ASSERT_TRUE(readReply(data, reply)) << data.dump();
        EXPECT_EQ(reply.gold(), gold) << data.dump();
    }
    RewardReply reply;
    // A null reward reads as no rewards, but a missing member is an error.
    EXPECT_FALSE(readReply(json::object(), reply));
    EXPECT_FALSE(readReply({{"reward", "not json"}}, reply));
}

TEST(RewardReply, RefusesGoldThatAddsUpBeyondAnInt) {
    auto gold = [](int num) { return json{{"type", 1}, {"subType", 1}, {"num", num}}; };
    RewardReply reply;
    // Each amount fits an int by itself, so the check has to be made on the sum, and before it
    // overflows, since signed overflow is undefined in C++.
    EXPECT_FALSE(readReply({{"reward", json::array({gold(INT_MAX), gold(1)})}}, reply));
    EXPECT_FALSE(readReply({{"reward", json::array({gold(INT_MIN), gold(-1)})}}, reply));
    // INT_MAX - 1 plus 1 lands exactly on the limit and is still accepted.
    ASSERT_TRUE(readReply({{"reward", json::array({gold(INT_MAX - 1), gold(1)})}}, reply));
    EXPECT_EQ(reply.gold(), INT_MAX);
}

TEST(ReplyReading, AcceptsNumericStringsAndRefusesMissingMembers) {
    MoneyReply money;
    EXPECT_TRUE(readReply({{"money", "250"}}, money));
    EXPECT_EQ(money.money, 250);
    EXPECT_FALSE(readReply({{"money", "25x"}}, money));
    EXPECT_FALSE(readReply({{"gold", 1}}, money));
    EXPECT_TRUE(readReply({{"money", 12.0}}, money));
    EXPECT_EQ(money.money, 12);
    // These must be refused before any conversion, as casting a double such as 1e300 to int is
    // undefined. 2^63 does not even fit a signed 64-bit integer.
    for (const json& outOfRange :
         {json(1e300), json(-1e300), json(int64_t{1} << 40), json(uint64_t{1} << 63), json("99999999999")})
        EXPECT_FALSE(readReply({{"money", outOfRange}}, money)) << outOfRange.dump();
    LoginReply login;
    // A uid and a token alone do not make a complete login reply.
    EXPECT_FALSE(readReply({{"uid", "1"}, {"token", "t"}}, login));
    MailListReply mail;
    ASSERT_TRUE(
        readReply({{"mailList", {{{"id", "9"}, {"createAt", 1.5}, {"rewards", json::array()}}}}}, mail));
    EXPECT_EQ(mail.mailList[0].id, "9");
    // createAt keeps its fraction, whereas a battleId of 1.5 is refused.
    EXPECT_DOUBLE_EQ(mail.mailList[0].createAt, 1.5);
}

TEST(UrlPolicy, AllowsHttpOnlyToThisMachine) {
    const std::pair<const char*, bool> cases[] = {
        {"http://127.0.0.1:8080/test", true},
        {"http://localhost/test", true},
        {"http://[::1]:9/x", true},
        {"https://game.example.com/test", true},
        {"http://game.example.com/test", false},
        {"http://10.0.0.2/test", false},
        {"http://127.0.0.1.example.com/test", false},
        {"http://127.evil.example/test", false},
        {"http://127.8.9.10:80/test", true},
        {"ftp://127.0.0.1/x", false},
        {"file:///etc/passwd", false},
        {"not a url", false},
        {"HTTP://LOCALHOST:8080/x", true},
        // Forms that URL readers disagree on are refused rather than guessed at.
        {"http://user@127.0.0.1/x", false},
        {"http://127.0.0.1\\@game.example.com/x", false},
        {"http://127.0.0.1:80x/x", false},
        {"http://127.0.0.1 /x", false},
        {"http://%31%32%37.0.0.1/x", false},
        {"http:///x", false},
        {"http://[::1/x", false},
    };
    // urlProblem returns a description of what is wrong, so an empty result means the URL is
    // allowed.
    for (const auto& [url, allowed] : cases)
        EXPECT_EQ(!engine::urlProblem(url).has_value(), allowed) << url;
    // The second argument lets file URLs through; without it the table above expects them to be
    // refused.
    EXPECT_FALSE(engine::urlProblem("file:///tmp/a", true).has_value());
    EXPECT_NE(engine::urlProblem("http://example.com/")->find("https"), std::string::npos);
    // A plain path is percent-encoded byte by byte in UTF-8 with its slashes kept, and text that
    // is already a URL comes back unchanged.
    EXPECT_EQ(engine::localPathToUrl("/tmp/a b/版本.txt"), "file:///tmp/a%20b/%E7%89%88%E6%9C%AC.txt");
    EXPECT_EQ(engine::localPathToUrl("https://x/y"), "https://x/y");
}

}  // namespace
}  // namespace game
