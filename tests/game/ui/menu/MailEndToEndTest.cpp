// Mail against the real gameserver on a free loopback port: a mail the admin command sends shows up
// on the mail screen, its gold is granted once however often it is asked for, and delete-all grants
// what was left and empties the list for good.

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "engine/core/Settings.h"
#include "game/net/GameApi.h"
#include "game/ui/menu/MailCtrl.h"
#include "game/ui/menu/MailUI.h"
#include "game/ui/menu/MenuRows.h"
#include "tests/game/ui/menu/MenuFixture.h"
#include "tests/server/RawClient.h"

namespace game::testing {
namespace {

constexpr const char* kTitle = "维护补偿";
constexpr int kGold = 70;

std::string storedUid() {
    return engine::SettingsStore::shared().getString("uid");
}

class MailEndToEndTest : public MenuTest {
protected:
    void beforeStart() override {
        ASSERT_TRUE(gameserver.running());
        GameEntry::BaseUrl = gameserver.baseUrl();
    }
    // The account's gold as the server holds it: a reset of no talent refunds nothing and says it.
    int serverGold() {
        int gold = -1;
        GameApi::resetTalent([&](bool success, const MoneyReply& reply, const nlohmann::json*) {
            if (success) gold = reply.money;
        });
        EXPECT_TRUE(idle());
        return gold;
    }
    MailUI* mailScreen() { return openScreen(MailCtrl::Instance().mailUI); }
    engine::Entity* content() { return at(mailScreen(), "mailList/Viewport/Content"); }
    // The row showing the mail with this title.
    engine::Entity* rowTitled(const std::string& title) {
        engine::Entity* rows = content();
        for (size_t i = 0; rows != nullptr && i < rows->childCount(); ++i) {
            auto* name = rows->child(i)->find("name")->getComponent<engine::Text>();
            if (name->text == title) return rows->child(i);
        }
        return nullptr;
    }

    testing_server::ServerProcess gameserver;
};

TEST_F(MailEndToEndTest, AnAdminMailShowsUpIsTakenOnceAndGoesWithDeleteAll) {
    ASSERT_EQ(gameserver.admin(
                  {"send-mail", "--uid", storedUid(), "--gold", std::to_string(kGold), "--title", kTitle}),
              0);
    const int before = profile().money;
    ASSERT_EQ(serverGold(), before);
    press(main(), "btns/mail");
    ASSERT_TRUE(idle());
    ASSERT_NE(mailScreen(), nullptr);
    ASSERT_EQ(content()->childCount(), 2u) << "the welcome mail and the admin's";
    engine::Entity* row = rowTitled(kTitle);
    ASSERT_NE(row, nullptr);
    const std::string id = row->name();
    EXPECT_TRUE(row->find("unRead")->activeSelf());
    EXPECT_EQ(row->find("itemFrame/num")->getComponent<engine::Text>()->text, std::to_string(kGold));
    int untaken = 0;  // the welcome mail's gold
    for (const auto& mail : profile().mailDatas) {
        if (mail->id != id && !mail->rewards.empty()) untaken += mail->rewards.front().num;
    }

    // Two quick taps: both requests are on their way at once, the gold comes once.
    press(mailScreen(), "mailList/Viewport/Content/" + id);
    press(mailScreen(), "mailList/Viewport/Content/" + id);
    ASSERT_TRUE(idle());
    EXPECT_EQ(profile().money, before + kGold);
    EXPECT_EQ(textAt(main(), "coinImage/coin"), std::to_string(before + kGold));
    EXPECT_EQ(serverGold(), before + kGold);
    EXPECT_TRUE(row->find("read")->activeSelf());

    // Deleting all grants the welcome mail's gold that was never taken.
    press(mailScreen(), "bottom/allDelect");
    ASSERT_TRUE(idle());
    frames(1);
    EXPECT_EQ(profile().money, before + kGold + untaken);
    EXPECT_EQ(serverGold(), profile().money);
    EXPECT_EQ(content()->childCount(), 0u);
    EXPECT_TRUE(shown(mailScreen(), "mailList/empty"));

    // Gone on the server too: the screen opened again lists nothing.
    press(mailScreen(), "mask");
    frames(1);
    press(main(), "btns/mail");
    ASSERT_TRUE(idle());
    ASSERT_NE(mailScreen(), nullptr);
    EXPECT_EQ(content()->childCount(), 0u);
    EXPECT_TRUE(profile().mailDatas.empty());
}

// Many connections asking for one mail's reward at the same moment: one is granted the gold, the
// others nothing, and the account holds it once.
TEST(MailTakeRaceTest, ConcurrentTakesOfOneMailGrantItsGoldOnce) {
    testing_server::ServerProcess server;
    ASSERT_TRUE(server.running());
    testing_server::RawClient client(server);
    const auto [uid, token] = client.login("mail-race-device-000001");
    ASSERT_FALSE(token.empty());
    ASSERT_EQ(server.admin({"send-mail", "--uid", uid, "--gold", std::to_string(kGold)}), 0);
    auto list = nlohmann::json::parse(client.get("/openapi/mail/mailList?uid=" + uid, token)->body);
    std::string id;
    for (const auto& mail : list["data"]["mailList"]) {
        if (mail["rewards"][0]["num"] == kGold) id = mail["id"];
    }
    ASSERT_FALSE(id.empty());
    const auto goldOf = [&] {
        auto reply = client.post("/openapi/player/resetTalent", {{"uid", uid}}, token);
        return nlohmann::json::parse(reply->body)["data"]["money"].get<int>();
    };
    const int before = goldOf();

    constexpr int kTakers = 8;
    std::atomic<int> granted = 0;
    std::atomic<int> answered = 0;
    std::atomic<bool> go = false;
    std::vector<std::thread> takers;
    for (int i = 0; i < kTakers; ++i) {
        takers.emplace_back([&, uid = uid, token = token] {
            testing_server::RawClient own(server);  // a connection of its own
            while (!go)
                std::this_thread::yield();
            auto reply = own.post("/openapi/mail/getReward", {{"uid", uid}, {"mailId", id}}, token);
            if (!reply) return;
            auto body = nlohmann::json::parse(reply->body, nullptr, false);
            if (body.is_discarded() || body["code"] != 0) return;
            ++answered;
            for (const auto& r : body["data"]["reward"])
                granted += r["num"].get<int>();
        });
    }
    go = true;
    for (auto& t : takers)
        t.join();
    EXPECT_EQ(answered, kTakers) << "a taken mail is no error";
    EXPECT_EQ(granted, kGold);
    EXPECT_EQ(goldOf(), before + kGold);
}

}  // namespace
}  // namespace game::testing
