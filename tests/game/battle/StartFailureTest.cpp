/*
 * Sends real start requests over loopback HTTP and checks that a failed start leaves the game
 * ready for another try. StartRoute queues canned replies; the fixture points GameEntry::BaseUrl
 * at it, or at a dead port, and runs the app until the HTTP client is idle. Each test then reads
 * the dialog and the battle state, and ends with an accepted start in the same scene. Replies must
 * be queued before askToStart.
 */
#include <gtest/gtest.h>
#include <httplib.h>

#include <deque>
#include <mutex>
#include <string>

#include "engine/net/HttpClient.h"
#include "engine/ui/Text.h"
#include "game/battle/Player.h"
#include "game/frame/UIManager.h"
#include "game/net/NetworkFunc.h"
#include "tests/game/battle/StartSceneFixture.h"
#include "tests/game/net/RunUntilIdle.h"
#include "tests/support/LoopbackHttpServer.h"

namespace game {
namespace {

// A loopback game server that answers the start route with the replies queued, one per request.
class StartRoute {
public:
    StartRoute() {
        // The handler runs on a server thread while the test queues replies and reads the count,
        // so all three take the mutex. The route is registered before start(), so no request can
        // arrive ahead of it.
        http_.routes.Post(
            "/test/openapi/battle/startBattle", [this](const httplib::Request&, httplib::Response& res) {
                std::lock_guard lock(mutex_);
                ++requests_;
                // An empty queue answers with an empty body instead of waiting. The front reply is
                // copied before it is popped.
                res.set_content(replies_.empty() ? std::string() : replies_.front(), "application/json");
                if (!replies_.empty()) replies_.pop_front();
            });
        http_.start();
    }
    std::string baseUrl() const { return http_.url("/test"); }
    void queue(std::string reply) {
        std::lock_guard lock(mutex_);
        replies_.push_back(std::move(reply));
    }
    int requests() {
        std::lock_guard lock(mutex_);
        return requests_;
    }

private:
    std::mutex mutex_;
    std::deque<std::string> replies_;
    int requests_ = 0;
    testing_support::LoopbackHttpServer http_;  // last: it stops serving before the replies go
};

class StartFailureTest : public testing::StartSceneTest {
protected:
    void SetUp() override {
        StartSceneTest::SetUp();
        // The app gets a pointer to a member of this fixture. TearDown destroys the app first, so
        // the client outlives its user.
        app->addSystem(&http);
        GameEntry::PlayerData->BattleMapId = 1;
        gm->heroId = 1;
        UIManager::Instance().UIRoot()->setActive(false);  // the map selection hid the menus
    }
    void TearDown() override {
        // BaseUrl is static and would otherwise carry this test's address into later tests. The
        // saved copy is taken when the fixture is constructed, before a test body can change it.
        GameEntry::BaseUrl = savedBaseUrl;
        StartSceneTest::TearDown();
    }
    void askToStart() {
        gm->GameStart();
        // A failed ASSERT leaves just this helper; the calling test goes on to its own checks.
        ASSERT_TRUE(testing::runUntilIdle(*app, http));
    }
    // The text of the dialog on top, or nothing when none is open.
    std::string dialogText() {
        engine::Entity* menus = UIManager::Instance().UIRoot();
        // The last child of the UI root counts as the top dialog. A missing root, content node or
        // text component also yields an empty string.
        if (menus == nullptr || menus->childCount() == 0) return {};
        engine::Entity* content = menus->child(menus->childCount() - 1)->find("bg/content");
        auto* text = content != nullptr ? content->getComponent<engine::Text>() : nullptr;
        return text != nullptr ? text->text : std::string();
    }
    // Both must hold: the player's flag is set and the world clock runs, which a failed start
    // leaves at 0.
    bool battleRunning() { return gm->playerLogic()->isBattleStart && app->world().time.timeScale == 1.f; }

    engine::HttpClient http;
    StartRoute server;
    const std::string savedBaseUrl = GameEntry::BaseUrl;
};

TEST_F(StartFailureTest, ALostStartTellsThePlayerAndANewTryWorks) {
    GameEntry::BaseUrl = "http://127.0.0.1:1/test";  // nothing listens there
    askToStart();
    EXPECT_FALSE(gm->isSendNet);
    EXPECT_EQ(dialogText(), "没有网络链接");
    EXPECT_TRUE(UIManager::Instance().UIRoot()->activeSelf());  // back at the menus
    EXPECT_TRUE(gm->StartPanel.get()->activeSelf());
    EXPECT_EQ(app->world().time.timeScale, 0.f);

    GameEntry::BaseUrl = server.baseUrl();
    server.queue(R"({"code":0,"msg":"ok","data":{"abilityIds":[1,3],"passiveIds":[2],"talentList":[]}})");
    askToStart();
    // One, not two: the first try went to the dead port and never reached this server.
    EXPECT_EQ(server.requests(), 1);
    EXPECT_TRUE(battleRunning());
    EXPECT_FALSE(gm->StartPanel.get()->activeSelf());
}

TEST_F(StartFailureTest, ARefusedStartShowsTheErrorTextAndANewTryWorks) {
    GameEntry::BaseUrl = server.baseUrl();
    struct Case {
        const char* reply;
        std::string shown;
    };
    // 2002 has a text of its own, while 2010 and 7 fall back to the general one. The last reply
    // also lacks the data object, so the outer code alone must be enough to refuse.
    const Case cases[] = {
        {R"({"code":2002,"msg":"no such player","data":{"errCode":2002}})",
         NetworkFunc::ParserErrorCode(2002)},
        {R"({"code":2010,"msg":"no live token","data":{"errCode":2010}})",
         "开始战斗失败"},  // no text of its own
        {R"({"code":7,"msg":"busy"})", "开始战斗失败"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reply);
        server.queue(c.reply);
        askToStart();
        EXPECT_FALSE(gm->isSendNet);
        EXPECT_EQ(dialogText(), c.shown);
        EXPECT_FALSE(battleRunning());
    }
    server.queue(R"({"code":0,"msg":"ok","data":{"abilityIds":[1,3],"passiveIds":[2],"talentList":[]}})");
    askToStart();
    // Three refusals and one accepted start make four requests, so every try reached the server.
    EXPECT_EQ(server.requests(), 4);
    EXPECT_TRUE(battleRunning());
}

}  // namespace
}  // namespace game
