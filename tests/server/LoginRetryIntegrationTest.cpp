#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "tests/server/ClientFixture.h"

namespace game::testing {
namespace {

// Start-up against a server the case stops, starts or configures itself.
class LoginRetryTest : public ClientFixture {
protected:
    bool logInAtStart() const override { return false; }

    engine::Entity* dialog() {
        engine::Entity* root = app->world().find("UIRoot");
        for (size_t i = 0; root && i < root->childCount(); ++i) {
            if (root->child(i)->name() == "TipsUI_Confirm") return root->child(i);
        }
        return nullptr;
    }
    std::string dialogText() { return dialog()->find("bg/content")->getComponent<engine::Text>()->text; }
    void startUp() {
        app->world().loadSceneNow(kStartScene);
        startUpFrames();
    }
    // Until the login that is out has ended and its dialog, if any, is shown; a closed dialog posts
    // the login again on the next frame.
    void startUpFrames() {
        app->runFrames(1, engine::App::kDefaultFrameTime);
        ASSERT_TRUE(runUntilIdle());
        app->runFrames(2, engine::App::kDefaultFrameTime);
    }
};

TEST_F(LoginRetryTest, AClosedPortShowsWhyAndTheRetryLogsInOnceTheServerIsUp) {
    GameEntry::BaseUrl = server->baseUrl();
    EXPECT_EQ(server->stop(), 0);  // nothing listens on its port now
    engine::LogCapture log;
    startUp();
    ASSERT_NE(dialog(), nullptr);
    EXPECT_EQ(dialogText(), "无法连接服务器\n点击确定重新登录");
    EXPECT_FALSE(log.contains("MainCtrl OnInit"));
    EXPECT_TRUE(storedToken().empty());

    // Still down: the retry fails the same way and says so again.
    dialog()->find("bg/confirm")->getComponent<engine::Button>()->click();
    startUpFrames();
    ASSERT_NE(dialog(), nullptr);
    EXPECT_TRUE(storedToken().empty());

    server->start();
    ASSERT_TRUE(server->running());
    GameEntry::BaseUrl = server->baseUrl();
    dialog()->find("bg/confirm")->getComponent<engine::Button>()->click();
    startUpFrames();
    EXPECT_EQ(dialog(), nullptr);
    EXPECT_TRUE(log.contains("MainCtrl OnInit"));
    EXPECT_FALSE(storedToken().empty());
    EXPECT_EQ(GameEntry::PlayerData->nickName, "勇者");
    EXPECT_EQ(GameEntry::PlayerData->money, 500);
}

TEST_F(LoginRetryTest, TappingBesideTheDialogAlsoTriesAgain) {
    GameEntry::BaseUrl = server->baseUrl();
    EXPECT_EQ(server->stop(), 0);
    startUp();
    ASSERT_NE(dialog(), nullptr);
    server->start();
    GameEntry::BaseUrl = server->baseUrl();
    dialog()->find("mask")->getComponent<engine::Button>()->click();
    startUpFrames();
    EXPECT_EQ(dialog(), nullptr);
    EXPECT_FALSE(storedToken().empty());
}

class RefusedLoginTest : public LoginRetryTest {
protected:
    bool devLogin() const override { return false; }
};

TEST_F(RefusedLoginTest, ARefusedLoginShowsTheRefusal) {
    GameEntry::BaseUrl = server->baseUrl();
    engine::LogCapture log;
    startUp();
    ASSERT_NE(dialog(), nullptr);
    EXPECT_EQ(dialogText(), "服务器拒绝登录（错误码 2011）\n点击确定重新登录");
    EXPECT_TRUE(log.contains("msg development login is off"));
    EXPECT_FALSE(log.contains("MainCtrl OnInit"));
    EXPECT_TRUE(storedToken().empty());
}

}  // namespace
}  // namespace game::testing
