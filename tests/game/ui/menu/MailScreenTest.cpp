// The mail screen over the loopback server's replies: rows drawn from the list and reused by
// position, the time left and the first reward of each mail, gold granted only as a reply reports
// it, and refused or lost requests that change nothing and say why.

#include <gtest/gtest.h>

#include <chrono>
#include <regex>

#include "game/ui/menu/MailCtrl.h"
#include "game/ui/menu/MailUI.h"
#include "game/ui/menu/MenuFailure.h"
#include "game/ui/menu/MenuRows.h"
#include "tests/game/ui/menu/MenuFixture.h"

namespace game::testing {
namespace {

using std::chrono::hours;
using std::chrono::minutes;
using std::chrono::system_clock;

// mailList writes createAt and expireTime as offsets from this moment, and SetUp pins the
// profile's clock to it, so the time left comes out the same however long a run takes.
constexpr double kNow = 1'800'000'000.0;  // the profile's clock during these tests
constexpr double kDay = 86400.0;

// One mail of a list reply, filled by position, so the order of the fields matters: {"5", title,
// true, 2 * kDay, "[]"} is a taken mail with two days left and no reward. With only an id and a
// title it is untaken, has seven days left and carries 300 gold.
struct Mail {
    std::string id;
    std::string title;
    bool isGet = false;
    double left = 7 * kDay;  // seconds before it expires
    std::string rewards = R"([{"type":1,"subType":1,"num":300}])";
};

std::string mailList(const std::vector<Mail>& mails) {
    nlohmann::json list = nlohmann::json::array();
    for (const Mail& m : mails) {
        list.push_back({{"id", m.id},
                        {"title", m.title},
                        {"content", "正文"},
                        {"isGet", m.isGet},
                        {"createAt", kNow - kDay},
                        {"expireTime", kNow + m.left},
                        {"rewards", nlohmann::json::parse(m.rewards)}});
    }
    return nlohmann::json{{"code", 0}, {"msg", ""}, {"data", {{"mailList", list}}}}.dump();
}

// Splices reward in as raw JSON, not as a quoted value, so a test can send an array, a string
// holding an array, or a string that does not parse.
std::string rewardReply(const std::string& reward) {
    return R"({"code":0,"msg":"","data":{"reward":)" + reward + "}}";
}

class MailScreenTest : public MenuTest {
protected:
    // The base SetUp runs first and the clock is replaced after it, before a test asks for a list.
    // The cast is needed because seconds in double do not convert implicitly to the clock's whole
    // ticks.
    void SetUp() override {
        MenuTest::SetUp();
        profile().now = [] {
            return system_clock::time_point(
                std::chrono::duration_cast<system_clock::duration>(std::chrono::duration<double>(kNow)));
        };
    }
    // The reply has to be in place before the press, since opening the screen sends the request;
    // idle then waits until it is dealt with. The result may be null, so callers assert on it
    // before use.
    MailUI* openMail(const std::vector<Mail>& mails) {
        server.answer("/mail/mailList", mailList(mails));
        press(main(), "btns/mail");
        EXPECT_TRUE(idle());
        return mailScreen();
    }
    MailUI* mailScreen() { return openScreen(MailCtrl::Instance().mailUI); }
    engine::Entity* content() { return at(mailScreen(), "mailList/Viewport/Content"); }
    // Rows are named after their mail's id, so the id alone gives the path, whatever the row's
    // position.
    std::string row(const std::string& id) { return "mailList/Viewport/Content/" + id; }
    size_t callsTo(const std::string& route) {
        size_t n = 0;
        for (const std::string& call : server.calls())
            n += call.find(route) != std::string::npos;
        return n;
    }
};

TEST_F(MailScreenTest, TheMailButtonListsTheMailByIdWithTitleDateTimeLeftAndReward) {
    MailUI* mail = openMail({{"7", "新春礼包"}, {"5", "维护补偿", true, 2 * kDay, "[]"}});
    ASSERT_NE(mail, nullptr);
    EXPECT_EQ(callsTo("/mail/mailList"), 1u);
    ASSERT_EQ(content()->childCount(), 2u);
    EXPECT_EQ(content()->child(0)->name(), "7");
    EXPECT_EQ(content()->child(1)->name(), "5");
    EXPECT_EQ(textAt(mail, row("7") + "/name"), "新春礼包");
    // Only the shape of the date is matched, so the test does not depend on which calendar day the
    // moment falls on where it runs.
    EXPECT_TRUE(
        std::regex_match(textAt(mail, row("7") + "/sendTime"), std::regex(R"(\d{4}/\d{1,2}/\d{1,2})")));
    EXPECT_EQ(textAt(mail, row("7") + "/saveTime"), "7天0小时");
    EXPECT_EQ(textAt(mail, row("7") + "/itemFrame/num"), "300");
    EXPECT_TRUE(shown(mail, row("7") + "/unRead"));
    EXPECT_FALSE(shown(mail, row("7") + "/read"));
    EXPECT_TRUE(shown(mail, row("5") + "/read"));
    EXPECT_FALSE(shown(mail, "mailList/empty"));
    EXPECT_TRUE(shown(mail, "bottom/allGet"));
    ASSERT_EQ(profile().mailDatas.size(), 2u);
    EXPECT_EQ(profile().mailDatas[1]->content, "正文");
}

TEST_F(MailScreenTest, TimeLeftIsWholeDaysAndHoursNegativeOnceExpired) {
    struct Case {
        double left;
        const char* text;
    };
    // Both parts are cut toward zero, not rounded down: 3.5 hours past is -3 hours, not -4, and 1
    // day 5 hours 10 minutes past is -1 day -5 hours. Half an hour left gives 0 and 0.
    const Case cases[] = {{6 * kDay + 23.5 * 3600, "6天23小时"},
                          {1800, "0天0小时"},
                          {-3.5 * 3600, "0天-3小时"},
                          {-(kDay + 5 * 3600 + 600), "-1天-5小时"},
                          {-2 * kDay, "-2天0小时"}};
    std::vector<Mail> mails;
    for (size_t i = 0; i < std::size(cases); ++i)
        mails.push_back({std::to_string(i), "信", false, cases[i].left});
    MailUI* mail = openMail(mails);
    ASSERT_NE(mail, nullptr);
    for (size_t i = 0; i < std::size(cases); ++i) {
        const std::string time = row(std::to_string(i)) + "/saveTime";
        EXPECT_EQ(textAt(mail, time), cases[i].text) << cases[i].left;
        const float green = at(mail, time)->getComponent<engine::Text>()->color.y;
        // Green below one half must go with a negative time left and with nothing else, so the
        // mail with 1800 seconds left may not turn red although it reads 0 days 0 hours.
        EXPECT_EQ(green < 0.5f, cases[i].left < 0) << "expired mail in red: " << cases[i].left;
    }
}

TEST_F(MailScreenTest, AMailWithoutRewardsKeepsTheTemplatesNumberAndShowsNoOtherMailsReward) {
    MailUI* mail = openMail({{"1", "公告", false, kDay, "[]"}});
    ASSERT_NE(mail, nullptr);
    EXPECT_EQ(textAt(mail, row("1") + "/itemFrame/num"), "0");
    EXPECT_FALSE(shown(mail, row("1") + "/itemFrame"));
    // The row at position 0 is reused for a mail with gold, then for one without.
    server.answer("/mail/mailList", mailList({{"2", "礼包"}}));
    // Asking again with the screen open redraws the same list, so the frame hidden for mail 1 must
    // come back for mail 2 and be hidden again for mail 3.
    MailCtrl::Instance().GetMailList();
    ASSERT_TRUE(idle());
    EXPECT_EQ(textAt(mail, row("2") + "/itemFrame/num"), "300");
    server.answer("/mail/mailList", mailList({{"3", "公告", false, kDay, "[]"}}));
    MailCtrl::Instance().GetMailList();
    ASSERT_TRUE(idle());
    ASSERT_EQ(content()->childCount(), 1u);
    EXPECT_FALSE(shown(mail, row("3") + "/itemFrame"));
}

TEST_F(MailScreenTest, TakingOneMailAddsTheGoldTheReplyGrantsAndMarksItsRowRead) {
    MailUI* mail = openMail({{"1", "礼包"}, {"2", "礼包二"}});
    ASSERT_NE(mail, nullptr);
    // Two gold records, one of another kind and one of another sub-kind.
    server.answer("/mail/getReward",
                  rewardReply(R"([{"type":1,"subType":1,"num":300},{"type":1,"subType":1,"num":50},)"
                              R"({"type":2,"subType":1,"num":999},{"type":1,"subType":2,"num":7}])"));
    press(mail, row("1"));
    ASSERT_TRUE(idle());
    // Starting from 1000, only the two records of type 1 and subType 1 count: 1000 + 300 + 50 =
    // 1350. The 999 and the 7 are left out, and the 300 in the list itself is not what is added.
    EXPECT_EQ(profile().money, 1350);
    EXPECT_EQ(textAt(main(), "coinImage/coin"), "1350");
    EXPECT_TRUE(shown(mail, row("1") + "/read"));
    EXPECT_TRUE(shown(mail, row("2") + "/unRead"));
    EXPECT_TRUE(profile().mailDatas[0]->isGet);
    EXPECT_FALSE(profile().mailDatas[1]->isGet);
    // A second tap before a redraw asks again; the server grants nothing the second time.
    server.answer("/mail/getReward", rewardReply(R"("")"));
    // The read row keeps its tap, so a second request does go out; the gold stays right because it
    // is taken from the reply.
    press(mail, row("1"));
    ASSERT_TRUE(idle());
    EXPECT_EQ(callsTo("/mail/getReward"), 2u);
    EXPECT_EQ(profile().money, 1350);
}

TEST_F(MailScreenTest, TakingAllTurnsEveryRowReadAndRemovesEveryTap) {
    MailUI* mail = openMail({{"1", "一"}, {"2", "二", true}, {"3", "三", false, kDay, "[]"}});
    ASSERT_NE(mail, nullptr);
    // Here reward is a string whose text is the array, so it has to be parsed a second time to
    // reach the 300.
    server.answer("/mail/getAllReward", rewardReply(R"("[{\"type\":1,\"subType\":1,\"num\":300}]")"));
    press(mail, "bottom/allGet");
    ASSERT_TRUE(idle());
    EXPECT_EQ(profile().money, 1300);
    EXPECT_EQ(textAt(main(), "coinImage/coin"), "1300");
    // Mail 2 was taken already and mail 3 never had a reward, yet each row must end up read and
    // without a tap.
    for (const char* id : {"1", "2", "3"}) {
        EXPECT_TRUE(shown(mail, row(id) + "/read")) << id;
        EXPECT_FALSE(shown(mail, row(id) + "/unRead")) << id;
        press(mail, row(id));
        EXPECT_TRUE(profile().mailDatas[static_cast<size_t>(id[0] - '1')]->isGet);
    }
    ASSERT_TRUE(idle());
    EXPECT_EQ(callsTo("/mail/getReward"), 0u) << "a taken mail's row does nothing";
}

TEST_F(MailScreenTest, DeletingAllGrantsTheUntakenGoldAndEmptiesTheList) {
    MailUI* mail = openMail({{"1", "一"}, {"2", "二", true}});
    ASSERT_NE(mail, nullptr);
    server.answer("/mail/delAllMail", rewardReply(R"([{"type":1,"subType":1,"num":300}])"));
    press(mail, "bottom/allDelect");
    ASSERT_TRUE(idle());
    EXPECT_EQ(profile().money, 1300);
    EXPECT_EQ(textAt(main(), "coinImage/coin"), "1300");
    EXPECT_TRUE(profile().mailDatas.empty());
    EXPECT_EQ(content()->childCount(), 0u);
    EXPECT_TRUE(shown(mail, "mailList/empty"));
}

TEST_F(MailScreenTest, AListDrawnAgainInTheFrameItShrankReusesNoRowOnItsWayOut) {
    MailUI* mail = openMail({{"1", "一"}, {"2", "二"}});
    ASSERT_NE(mail, nullptr);
    const auto mails = profile().mailDatas;
    // Both calls happen within one frame, while the rows dropped by the empty list are still on
    // their way out. If the second call took one of them, mail 2 would disappear with it;
    // frames(1) gives that a chance to happen before the check.
    mail->ShowMailList({});
    mail->ShowMailList({mails[1]});
    frames(1);
    ASSERT_EQ(content()->childCount(), 1u);
    EXPECT_EQ(content()->child(0)->name(), "2");
    EXPECT_TRUE(content()->child(0)->activeInHierarchy());
    EXPECT_FALSE(shown(mail, "mailList/empty"));
}

TEST_F(MailScreenTest, RefusedOrLostRequestsChangeNothingAndSayWhy) {
    MailUI* mail = openMail({{"1", "一"}, {"2", "二"}});
    ASSERT_NE(mail, nullptr);
    struct Case {
        const char* route;
        std::string reply;
        std::string text;
    };
    // The cases run on one open screen, so each starts from what the previous one left. They cover
    // an error code, a success without a reward, a reward string that does not parse, and a
    // connection closed without a reply.
    const Case cases[] = {
        {"/mail/getReward", R"({"code":1,"msg":"no","data":{"errCode":2012}})", "操作失败（错误码 2012）"},
        {"/mail/getReward", R"({"code":0,"msg":"","data":{}})", "服务器回复无法识别，操作没有完成"},
        {"/mail/getReward", rewardReply(R"("not json")"), "服务器回复无法识别，操作没有完成"},
        {"/mail/getAllReward", R"({"code":1,"msg":"no","data":{"errCode":2002}})", "uid错误，未找到该用户"},
        {"/mail/delAllMail", MenuServer::kHangUp, kMenuNoReply},
        {"/mail/mailList", R"({"code":1,"msg":"no","data":{"errCode":2001}})", "uid为空"},
        {"/mail/mailList", MenuServer::kHangUp, kMenuNoReply},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.route) + " " + c.reply);
        server.answer(c.route, c.reply);
        if (std::string(c.route) == "/mail/getReward") press(mail, row("1"));
        if (std::string(c.route) == "/mail/getAllReward") press(mail, "bottom/allGet");
        if (std::string(c.route) == "/mail/delAllMail") press(mail, "bottom/allDelect");
        if (std::string(c.route) == "/mail/mailList") MailCtrl::Instance().GetMailList();
        ASSERT_TRUE(idle());
        frames(1);
        EXPECT_EQ(dialogText(), c.text);
        EXPECT_EQ(profile().money, 1000);
        EXPECT_EQ(textAt(main(), "coinImage/coin"), "1000");
        ASSERT_EQ(profile().mailDatas.size(), 2u);
        EXPECT_FALSE(profile().mailDatas[0]->isGet);
        ASSERT_EQ(content()->childCount(), 2u);
        EXPECT_TRUE(shown(mail, row("1") + "/unRead"));
    }
}

TEST_F(MailScreenTest, AListThatNeverCameOffersNothingToTakeOrDelete) {
    auto old = std::make_shared<MailItem>();
    old->id = "old";
    // An older mail is put in the profile first, to tell a list kept from earlier apart from one
    // that arrived: it must stay in the profile and yet not be drawn.
    profile().SetMailData({old});
    server.answer("/mail/mailList", MenuServer::kHangUp);
    press(main(), "btns/mail");
    ASSERT_TRUE(idle());
    frames(1);
    MailUI* mail = mailScreen();
    ASSERT_NE(mail, nullptr);
    EXPECT_EQ(dialogText(), kMenuNoReply);
    EXPECT_EQ(content()->childCount(), 0u);
    EXPECT_FALSE(shown(mail, "bottom/allGet"));
    EXPECT_FALSE(shown(mail, "bottom/allDelect"));
    EXPECT_FALSE(shown(mail, "mailList/empty")) << "not told there is no mail";
    ASSERT_EQ(profile().mailDatas.size(), 1u);
    EXPECT_EQ(profile().mailDatas[0]->id, "old");
}

TEST_F(MailScreenTest, TheMaskClosesTheScreenAndALateReplyIsDropped) {
    MailUI* mail = openMail({{"1", "一"}});
    ASSERT_NE(mail, nullptr);
    server.answer("/mail/getReward", rewardReply(R"([{"type":1,"subType":1,"num":300}])"));
    press(mail, row("1"));
    // There is no idle between the two presses, so the reply to the take is handled after the mask
    // was pressed. The gold and the isGet mark live in the profile and must still be updated.
    press(mail, "mask");
    ASSERT_TRUE(idle());
    frames(1);
    EXPECT_EQ(mailScreen(), nullptr);
    EXPECT_EQ(profile().money, 1300) << "the gold was granted all the same";
    EXPECT_TRUE(profile().mailDatas[0]->isGet);
    // Opened again: the list is asked anew.
    ASSERT_NE(openMail({{"1", "一", true}}), nullptr);
    EXPECT_EQ(callsTo("/mail/mailList"), 2u);
    EXPECT_TRUE(shown(mailScreen(), row("1") + "/read"));
}

TEST_F(MailScreenTest, KeysTakeTheFocusedMailAndGoBack) {
    MailUI* mail = openMail({{"1", "一"}, {"2", "二"}});
    ASSERT_NE(mail, nullptr);
    server.answer("/mail/getReward", rewardReply(R"([{"type":1,"subType":1,"num":300}])"));
    // Down and up go in separate frames, so the key is held for one frame before it is let go.
    auto key = [this](engine::Key k) {
        frame([k](engine::Input& in) { in.keyDown(k); });
        frame([k](engine::Input& in) { in.keyUp(k); });
    };
    key(engine::Key::Enter);  // the focus starts on the top row, not on a button shown before the list
    ASSERT_TRUE(idle());
    EXPECT_EQ(profile().money, 1300);
    EXPECT_TRUE(shown(mail, row("1") + "/read"));
    key(engine::Key::Escape);  // back presses the mask
    frames(1);
    EXPECT_EQ(mailScreen(), nullptr);
    EXPECT_NE(main(), nullptr);
}

}  // namespace
}  // namespace game::testing
