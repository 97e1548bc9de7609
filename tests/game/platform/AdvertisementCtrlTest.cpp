// Rewarded videos without a publisher SDK: every request counts as watched at once, starts the
// cool-down and is reported to the game server, whose confirmation alone continues the caller.

#include "game/platform/AdvertisementCtrl.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <vector>

#include "engine/app/App.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Settings.h"
#include "engine/net/HttpClient.h"
#include "engine/net/Reachability.h"
#include "game/GameComponents.h"
#include "game/frame/GameEntry.h"
#include "game/frame/Scenes.h"
#include "tests/game/net/RunUntilIdle.h"
#include "tests/game/platform/FakeGameServer.h"
#include "tests/support/TestDataDir.h"

namespace game {
namespace {

// Hosts AdvertisementCtrl in the loaded start scene with a fake game server behind it. A test
// calls ShowAd, checks what must hold at once, then runs frames so that the server's answer can
// arrive and checks the rest.
class AdvertisementCtrlTest : public ::testing::Test {
protected:
    void SetUp() override {
        ::setenv("HORDE_DATA_DIR", dataDir.c_str(), 1);
        engine::Resources::setRoots({HORDE_CONTENT_DIR});
        registerGameComponents();
        registerScenes(app.world());
        app.addSystem(&http);
        engine::setReachabilityOverride(true);
        // BaseUrl is static and outlives the fixture, so the old value is kept for TearDown.
        savedUrl = GameEntry::BaseUrl;
        GameEntry::BaseUrl = server.url();
        // Stored before the requests start: the uid goes into the body of the video report and the
        // token into its header.
        engine::SettingsStore::shared().setString("uid", "10001");
        engine::SettingsStore::shared().setString("token", "s3cr3t-t0ken");
        engine::LogCapture log;
        app.world().loadSceneNow(kStartScene);
        // Let the refused login go by, so that only the videos reach the server from here on.
        for (int i = 0; i < 600 && !log.contains("登录失败"); ++i)
            ASSERT_TRUE(runUntilIdle());
        ASSERT_NE(GameEntry::Instance, nullptr);
        ASSERT_TRUE(GameEntry::PlayerData);
        // A balance unlike the 180 the server sends, so a test can tell whether a reply was
        // applied.
        GameEntry::PlayerData->SetMoney(50);
    }
    void TearDown() override {
        GameEntry::BaseUrl = savedUrl;
        engine::setReachabilityOverride(std::nullopt);
        std::filesystem::remove_all(dataDir);
    }
    bool runUntilIdle() { return testing::runUntilIdle(app, http); }

    const std::filesystem::path dataDir =
        ::testing_support::testDataDir() / ("ads_" + std::to_string(::getpid()));
    // Declared before the app and the client, so it is destroyed after them and keeps answering
    // while they shut down.
    testing::FakeGameServer server;
    engine::App app;
    engine::HttpClient http;
    std::string savedUrl;
};

TEST_F(AdvertisementCtrlTest, AConfirmedVideoSetsTheProfileAndContinuesTheCallerOnce) {
    for (auto type : {AdvertisementType::Coin, AdvertisementType::ResetTalent, AdvertisementType::TryRole,
                      AdvertisementType::TryMap, AdvertisementType::ResetLevelSelect,
                      AdvertisementType::LevelUpSelect, AdvertisementType::Revive}) {
        // Set back in each round; otherwise the 180 left by the round before would pass for a
        // fresh update.
        GameEntry::PlayerData->SetMoney(50);
        std::vector<AdvertisementType> continued;
        engine::LogCapture log;
        AdvertisementCtrl::Instance().ShowAd(type, [&](AdvertisementType t) { continued.push_back(t); });
        // No frame has run since ShowAd, so the reply cannot have been handled yet.
        EXPECT_TRUE(continued.empty()) << "continued before the server confirmed";
        EXPECT_EQ(GameEntry::Instance->GetAdTime(), 30);  // the cool-down starts with the video's end
        ASSERT_TRUE(runUntilIdle());
        ASSERT_EQ(continued.size(), 1u) << static_cast<int>(type);
        EXPECT_EQ(continued[0], type);
        // The purpose travels as the number of its enum value. The login is not among these
        // bodies, because the server keeps only those of the video route.
        EXPECT_EQ(server.bodies().back(), "uid=10001&adId=" + std::to_string(static_cast<int>(type)));
        EXPECT_EQ(GameEntry::PlayerData->money, 180);
        EXPECT_EQ(GameEntry::PlayerData->adMoneyNum, 2);
        EXPECT_EQ(server.authorization(), "Bearer s3cr3t-t0ken");
        EXPECT_FALSE(log.contains("s3cr3t-t0ken")) << "the token reached the log";
    }
}

TEST_F(AdvertisementCtrlTest, ARefusedOrMalformedReplyContinuesNothingAndChangesNothing) {
    // Four ways to go wrong: an error code inside the data, a failing outer code, money of the
    // wrong type and a body that is no JSON. The wrong type must be found before anything is
    // written to the profile.
    for (const char* reply :
         {R"({"code":0,"msg":"","data":{"errCode":2015}})", R"({"code":500,"msg":"server error","data":{}})",
          R"({"code":0,"msg":"","data":{"money":"lots"}})", "<html>502</html>"}) {
        server.answer(reply);
        int continued = 0;
        engine::LogCapture log;
        AdvertisementCtrl::Instance().ShowAd(AdvertisementType::Revive,
                                             [&](AdvertisementType) { ++continued; });
        ASSERT_TRUE(runUntilIdle());
        EXPECT_EQ(continued, 0) << reply;
        EXPECT_EQ(GameEntry::PlayerData->money, 50) << reply;
        EXPECT_EQ(GameEntry::PlayerData->adMoneyNum, 0) << reply;
        EXPECT_FALSE(log.lines().empty()) << reply << ": no word in the log";
        // Checks for more than zero and not for 30, because frames have run since the cool-down
        // began.
        EXPECT_GT(GameEntry::Instance->GetAdTime(), 0) << "the cool-down runs whatever the outcome";
    }
}

TEST_F(AdvertisementCtrlTest, AReportThatFindsNoServerContinuesNothing) {
    // Redirected after the set-up, so the login still met the fake server and only the report
    // finds nobody.
    GameEntry::BaseUrl = "http://127.0.0.1:1/test";
    int continued = 0;
    AdvertisementCtrl::Instance().ShowAd(AdvertisementType::LevelUpSelect,
                                         [&](AdvertisementType) { ++continued; });
    ASSERT_TRUE(runUntilIdle());
    EXPECT_EQ(continued, 0);
    EXPECT_EQ(GameEntry::PlayerData->money, 50);
    EXPECT_EQ(GameEntry::Instance->GetAdTime(), 30);
}

TEST_F(AdvertisementCtrlTest, OnlyTheLastRequestIsContinued) {
    int first = 0;
    int second = 0;
    AdvertisementCtrl::Instance().ShowAd(AdvertisementType::ResetLevelSelect,
                                         [&](AdvertisementType) { ++first; });
    // Comes before any reply has been handled, so the first caller is still waiting when it is
    // replaced. The remaining caller must run once, not once for each request.
    AdvertisementCtrl::Instance().ShowAd(AdvertisementType::Revive, [&](AdvertisementType) { ++second; });
    ASSERT_TRUE(runUntilIdle());
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
}

TEST_F(AdvertisementCtrlTest, TheCoolDownCountsDownOnRealTimeWhileTheGameIsPaused) {
    EXPECT_EQ(GameEntry::Instance->GetAdTime(), 0);
    // A null callback is allowed: the cool-down starts without a caller to continue.
    AdvertisementCtrl::Instance().ShowAd(AdvertisementType::Coin, nullptr);
    // Stops scaled time; a cool-down tied to it would stay at 30.
    app.world().time.timeScale = 0.f;
    // At 60 frames a second, 121 frames are about 2.02 s. That leaves 27.98 s, which is reported
    // as 28.
    app.runFrames(2 * 60 + 1);
    EXPECT_EQ(GameEntry::Instance->GetAdTime(), 28);
    AdvertisementCtrl::Instance().ShowAd(AdvertisementType::Coin, nullptr);  // a new video starts it again
    EXPECT_EQ(GameEntry::Instance->GetAdTime(), 30);
    // 1802 frames are about 30.03 s, two frames beyond the end, so rounding in the summed frame
    // times cannot leave a remainder.
    app.runFrames(30 * 60 + 2);
    EXPECT_EQ(GameEntry::Instance->GetAdTime(), 0);
}

}  // namespace
}  // namespace game
