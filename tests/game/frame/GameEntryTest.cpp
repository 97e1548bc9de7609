/*
 * Drives the game's start-up through the start scene, without drawing or a real server. Loading
 * the scene creates GameEntry, opens the logo and tries the login, which fails here; later frames
 * load the tables and show the failure. The tests then look at the screens under UIRoot and at the
 * log, and press buttons by calling click() on them. The last ones use the running GameEntry for
 * the pause between videos.
 */
#include "game/frame/GameEntry.h"

#include "engine/core/Log.h"
#include "engine/net/Reachability.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/frame/SDKManager.h"
#include "game/frame/Scenes.h"
#include "game/frame/UICommonFunc.h"
#include "game/tables/DbManager.h"
#include "tests/game/frame/FrameFixture.h"

namespace game {
namespace {

// Gives the start scene a world without a screen root and a fixed network state.
class GameEntryTest : public testing::FrameTest {
protected:
    void SetUp() override {
        FrameTest::SetUp();
        uiRoot->destroy();  // the start scene brings its own
        // The destroyed root goes away with a frame; without it, find("UIRoot") could still meet
        // the old one.
        frames(1);
        // Fixed before a scene loads, so that the result does not hang on the machine's own
        // network; tests of the offline case override it again.
        engine::setReachabilityOverride(true);
        registerScenes(world());
    }
    void TearDown() override {
        // The override lives outside the fixture and would carry over into later tests.
        engine::setReachabilityOverride(std::nullopt);
        FrameTest::TearDown();
    }
    // Looks up UIRoot afresh on each call, since loading the start scene brings a new one. Gives
    // the first direct child of that name, or null when there is no root or no such screen.
    engine::Entity* screenNamed(const char* name) {
        engine::Entity* root = world().find("UIRoot");
        for (size_t i = 0; root && i < root->childCount(); ++i) {
            if (root->child(i)->name() == name) return root->child(i);
        }
        return nullptr;
    }
    // Counting shows what screenNamed cannot: a second dialog of the same name beside the first.
    size_t screensNamed(const char* name) {
        size_t n = 0;
        engine::Entity* root = world().find("UIRoot");
        for (size_t i = 0; root && i < root->childCount(); ++i)
            n += root->child(i)->name() == name;
        return n;
    }
};

// The login against the real server is in tests/server; here no HTTP client runs, so it fails.
TEST_F(GameEntryTest, StartUpShowsTheLogoLoadsTablesAndStopsWhenTheLoginFails) {
    // Must be in place before the load, because the login is tried and fails inside loadSceneNow.
    engine::LogCapture log;
    world().loadSceneNow(kStartScene);
    ASSERT_NE(GameEntry::Instance, nullptr);
    EXPECT_NE(screenNamed("Logo"), nullptr);
    ASSERT_NE(GameEntry::PlayerData, nullptr);
    EXPECT_TRUE(GameEntry::Instance->entity().persistent());
    EXPECT_TRUE(log.contains("登录 " + GameEntry::BaseUrl + "/openapi/auth/login/qelvo/GameLogin"));
    EXPECT_TRUE(log.contains("request.error"));
    EXPECT_FALSE(log.contains("MainCtrl OnInit"));
    EXPECT_EQ(GameEntry::PlayerData->nickName, "");

    EXPECT_FALSE(DbManager::Instance().isLoadEnd);  // the tables load over the following frames
    frames(30);
    EXPECT_TRUE(DbManager::Instance().isLoadEnd);
}

TEST_F(GameEntryTest, LoadingTheFirstSceneAgainOnlyRebuildsTheMenus) {
    world().loadSceneNow(kStartScene);
    frames(30);
    GameEntry* first = GameEntry::Instance;
    auto* profile = GameEntry::PlayerData.get();
    // Opened after the first load, so that lines logged by the first start-up do not count below.
    engine::LogCapture log;
    world().loadSceneNow(kStartScene);
    frames(2);
    EXPECT_EQ(GameEntry::Instance, first);
    EXPECT_EQ(GameEntry::PlayerData.get(), profile);
    EXPECT_EQ(screensNamed("Logo"), 0u);  // the old one closed with its scene, no new one
    EXPECT_FALSE(log.contains("initPropDB ======="));
    EXPECT_TRUE(log.contains("MainCtrl OnInit"));
}

TEST_F(GameEntryTest, WithoutNetworkTheDialogAppearsAndStartUpGoesOnBehindIt) {
    engine::setReachabilityOverride(false);
    world().loadSceneNow(kStartScene);
    engine::Entity* dialog = screenNamed("TipsUI_Confirm");
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->find("bg/content")->getComponent<engine::Text>()->text, "没有网络链接");
    EXPECT_NE(screenNamed("Logo"), nullptr);

    // The mask closes the dialog and lets the game run on; the confirm button, pressed in the next
    // test, quits.
    dialog->find("mask")->getComponent<engine::Button>()->click();
    frames(1);
    EXPECT_EQ(screenNamed("TipsUI_Confirm"), nullptr);
    EXPECT_FALSE(app->quitRequested());
}

TEST_F(GameEntryTest, TheNoNetworkDialogsConfirmButtonQuits) {
    engine::setReachabilityOverride(false);
    world().loadSceneNow(kStartScene);
    screenNamed("TipsUI_Confirm")->find("bg/confirm")->getComponent<engine::Button>()->click();
    // No frame runs in between: the request is made inside click().
    EXPECT_TRUE(app->quitRequested());
}

TEST_F(GameEntryTest, AFailedLoginShowsWhyOnceTheNoNetworkDialogIsClosedAndClosingItTriesAgain) {
    engine::setReachabilityOverride(false);
    world().loadSceneNow(kStartScene);
    // The login has failed by now, but its message waits while the no-network dialog is open.
    frames(2);
    ASSERT_EQ(screensNamed("TipsUI_Confirm"), 1u);  // only the no-network dialog so far
    screenNamed("TipsUI_Confirm")->find("mask")->getComponent<engine::Button>()->click();
    frames(2);
    engine::Entity* failure = screenNamed("TipsUI_Confirm");
    ASSERT_NE(failure, nullptr);
    EXPECT_EQ(failure->find("bg/content")->getComponent<engine::Text>()->text,
              "没有网络链接\n点击确定重新登录");

    // A fresh capture, so the lines found below come from the retry and not from the first
    // attempt.
    engine::LogCapture log;
    failure->find("bg/confirm")->getComponent<engine::Button>()->click();
    frames(3);  // closed at the end of a frame, posted on the next, shown on the one after
    EXPECT_TRUE(log.contains("重新登录"));
    EXPECT_TRUE(log.contains("request.error"));
    EXPECT_EQ(screensNamed("TipsUI_Confirm"), 1u);  // failed again: the same dialog, once
    EXPECT_FALSE(app->quitRequested());
}

TEST_F(GameEntryTest, TheVideoCoolDownRunsOnRealTimeAlsoWhilePaused) {
    world().loadSceneNow(kStartScene);
    GameEntry& entry = *GameEntry::Instance;
    EXPECT_EQ(entry.GetAdTime(), 0);
    entry.StartAdTimer();
    EXPECT_EQ(entry.GetAdTime(), 30);
    world().time.timeScale = 0.f;
    // 601 frames are just over 10 s; the extra frame keeps rounding in the summed steps from
    // leaving the count at 21.
    frames(10 * 60 + 1);
    EXPECT_EQ(entry.GetAdTime(), 20);
    // 1771 frames in total leave about 0.48 s, and the count is rounded up, so it still reads 1.
    frames(19 * 60 + 30);  // 29.5 s in: the last second
    EXPECT_EQ(entry.GetAdTime(), 1);
    entry.StartAdTimer();  // a second video restarts it
    EXPECT_EQ(entry.GetAdTime(), 30);
    frames(30 * 60 + 2);
    EXPECT_EQ(entry.GetAdTime(), 0);
}

TEST_F(GameEntryTest, TheAdButtonCountdownShowsTheSecondsLeftAndHidesAtZero) {
    world().loadSceneNow(kStartScene);
    engine::Entity* button = world().createEntity("adButton");
    engine::Entity* time = button->createChild("time");
    // AdUpdate works on the children time and time/Text, so the hand-made button needs these
    // names.
    time->createChild("Text")->addComponent<engine::Text>();
    GameEntry::Instance->StartAdTimer();
    UICommonFunc::AdUpdate(button);
    EXPECT_TRUE(time->activeSelf());
    EXPECT_EQ(button->find("time/Text")->getComponent<engine::Text>()->text, "30");
    frames(30 * 60 + 2);
    UICommonFunc::AdUpdate(button);
    EXPECT_FALSE(time->activeSelf());
}

TEST_F(GameEntryTest, WithoutAnSdkTheVideoCompletesAtOnceAndTheAgeLimitIsEmpty) {
    world().loadSceneNow(kStartScene);
    int completed = 0;
    SDKManager::instance().adComplete = [&] { ++completed; };
    // The callback has to be set first, because without an SDK it runs inside Ad(); the same call
    // starts the 30 s cool-down.
    SDKManager::instance().Ad();
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(GameEntry::Instance->GetAdTime(), 30);
    EXPECT_EQ(SDKManager::instance().GetAgeLimitStr(), "");
}

}  // namespace
}  // namespace game
