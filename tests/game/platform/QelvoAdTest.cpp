// Rewarded videos through the publisher's video service, over a scripted SDK: every ending of a video
// for every purpose, the server's confirmation before any reward, the cool-down, and a second request
// while a video plays.

#include "game/platform/QelvoAd.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <vector>

#include "engine/app/App.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Settings.h"
#include "engine/core/World.h"
#include "engine/net/HttpClient.h"
#include "engine/net/Reachability.h"
#include "game/GameComponents.h"
#include "game/frame/GameEntry.h"
#include "game/frame/SDKManager.h"
#include "game/frame/Scenes.h"
#include "game/platform/AdvertisementCtrl.h"
#include "game/platform/QelvoRealName.h"
#include "game/platform/SDKQelvo.h"
#include "tests/game/net/RunUntilIdle.h"
#include "tests/game/platform/FakeGameServer.h"
#include "tests/game/platform/ScriptedSdk.h"
#include "tests/support/TestDataDir.h"

namespace game {
namespace {

constexpr AdvertisementType kPurposes[] = {
    AdvertisementType::Coin,   AdvertisementType::ResetTalent,      AdvertisementType::TryRole,
    AdvertisementType::TryMap, AdvertisementType::ResetLevelSelect, AdvertisementType::LevelUpSelect,
    AdvertisementType::Revive};

// Runs SDKQelvo and the video wrapper over a scripted SDK. The script keeps the callbacks they
// register, and a test fires them by hand, so loading, showing and ending happen exactly when the
// test says so.
class QelvoAdTest : public ::testing::Test {
protected:
    void SetUp() override {
        ::setenv("HORDE_DATA_DIR", dataDir.c_str(), 1);
        engine::Resources::setRoots({HORDE_CONTENT_DIR});
        registerGameComponents();
        registerScenes(app.world());
        app.addSystem(&http);
        engine::setReachabilityOverride(true);
        savedUrl = GameEntry::BaseUrl;
        GameEntry::BaseUrl = server.url();
        engine::SettingsStore::shared().setString("uid", "10001");
        engine::SettingsStore::shared().setString("token", "s3cr3t-t0ken");
        // Must be set before the scene loads, because the start-up creates the SDK through it. The
        // lambda refers to this fixture's script, so TearDown takes it away again.
        SDKManager::SetImplementationFactory(
            [this] { return std::make_unique<SDKQelvo>(std::make_unique<testing::ScriptedSdk>(script)); });
        app.world().loadSceneNow(kStartScene);
        ASSERT_NE(GameEntry::Instance, nullptr);
        // Checked before the call below, since calling an empty std::function throws.
        ASSERT_TRUE(script.initSuccess);
        script.initSuccess(SdkInitInfo{"0123456789abcdef0123456789abcdef"});  // the check stays unanswered
        ASSERT_TRUE(script.events.loaded) << "the video's events are hooked at the SDK's start";
        GameEntry::PlayerData->SetMoney(50);
    }
    void TearDown() override {
        SDKManager::SetImplementationFactory(nullptr);
        // The singletons outlive the test but can hold objects built on this fixture's script, so
        // they are emptied while the script still exists.
        SDKManager::instance().sdk.reset();
        QelvoAd::Instance()._rewardVideoAd.reset();
        QelvoRealName::Instance()._realName.reset();
        GameEntry::BaseUrl = savedUrl;
        engine::setReachabilityOverride(std::nullopt);
        std::filesystem::remove_all(dataDir);
    }
    bool runUntilIdle() { return testing::runUntilIdle(app, http); }
    // Ends the cool-down without running thirty seconds of frames: the tween is stopped first,
    // then the timer is set to zero by hand.
    void coolDownOver() {
        app.world().tweens().kill(GameEntry::Instance->adTween);
        GameEntry::Instance->adTimer = 0.f;
    }
    // The video service reports the ad loaded; the wrapper shows it at once.
    void loaded() {
        // Set before the event, because the wrapper shows the video only if the SDK also says it
        // is ready.
        script.ready = true;
        script.events.loaded();
    }

    const std::filesystem::path dataDir =
        ::testing_support::testDataDir() / ("qelvo_" + std::to_string(::getpid()));
    testing::FakeGameServer server;
    engine::App app;
    engine::HttpClient http;
    std::string savedUrl;
    testing::SdkScript script;
};

TEST_F(QelvoAdTest, AVideoLoadsWithTheBuildsPlacementAndShowsOnceLoaded) {
    AdvertisementCtrl::Instance().ShowAd(AdvertisementType::Coin, nullptr);
    // ShowAd asks for a load and nothing more; showing waits for the event.
    EXPECT_EQ(script.loads, 1);
    EXPECT_EQ(script.shows, 0) << "nothing shows before the service reports it loaded";
    EXPECT_EQ(script.lastRequest.androidAdId.size(), 9u);
    EXPECT_EQ(script.lastRequest.orientation, ORIENTATION::HORIZONTAL);
    EXPECT_EQ(script.lastRequest.expectedImageSize, (std::pair<int, int>{1080, 1920}));
    script.events.loaded();  // loaded, but not ready: nothing to show
    EXPECT_EQ(script.shows, 0);
    loaded();
    EXPECT_EQ(script.shows, 1);
}

// Each ending of a video, for each purpose: only a video watched to the end is reported and, once the
// server confirms, continues its caller; every ending but a failed load starts the cool-down.
TEST_F(QelvoAdTest, EachEndingOfAVideoForEachPurpose) {
    // One way a video can end: the event to fire, whether it earns a report to the server, whether
    // it starts the cool-down, and the log text to expect, null when none is required.
    struct Ending {
        const char* name;
        std::function<void(RewardVideoEvents&)> fire;
        bool rewarded;
        bool coolDown;
        const char* logLine;
    };
    const Ending endings[] = {
        {"watched", [](RewardVideoEvents& e) { e.videoCompleted(); }, true, true, "qelvo 广告播放完成"},
        {"skipped", [](RewardVideoEvents& e) { e.skipped(); }, false, true, nullptr},
        {"closed", [](RewardVideoEvents& e) { e.closed(); }, false, true, nullptr},
        {"video error", [](RewardVideoEvents& e) { e.videoError(); }, false, true, "qelvo OnVideoError"},
        {"show failed", [](RewardVideoEvents& e) { e.showFail(30002, "no player"); }, false, true,
         "qelvo 广告播放失败 30002， 错误信息no player"},
        {"load failed", [](RewardVideoEvents& e) { e.loadError(20001, "no fill"); }, false, false,
         "qelvo 广告加载失败 20001， 错误信息no fill"},
    };
    for (const auto& ending : endings) {
        for (AdvertisementType type : kPurposes) {
            SCOPED_TRACE(std::string(ending.name) + " for " + std::to_string(static_cast<int>(type)));
            // Cleared in each round, so a reading of 30 comes from this ending, and a failed load
            // can be seen to leave 0.
            coolDownOver();
            // Money and count go back to 50 and 0, so the 180 and 2 checked below must come from
            // this round's confirmation.
            GameEntry::PlayerData->SetMoney(50);
            GameEntry::PlayerData->SetAdMoneyNum(0);
            // Server and script keep counting through the 6 x 7 = 42 rounds, so the checks compare
            // with the values taken here.
            const size_t reports = server.bodies().size();
            const int releases = script.releases;
            std::vector<AdvertisementType> continued;
            engine::LogCapture log;
            AdvertisementCtrl::Instance().ShowAd(type, [&](AdvertisementType t) { continued.push_back(t); });
            // A failed load takes the place of the loaded event, so in that case no video is
            // shown.
            if (std::string(ending.name) != "load failed") loaded();
            ending.fire(script.events);
            // Read before another frame runs, so the value is exactly 30 when the ending started
            // the cool-down.
            EXPECT_EQ(GameEntry::Instance->GetAdTime(), ending.coolDown ? 30 : 0);
            // A video that did not load was not shown, and the script must count no release for
            // it.
            EXPECT_EQ(script.releases - releases, ending.coolDown ? 1 : 0) << "released after every ending";
            if (ending.logLine != nullptr) {
                EXPECT_TRUE(log.contains(ending.logLine));
            }
            EXPECT_TRUE(continued.empty()) << "continued before the server confirmed";
            // Also needed for endings without a reward: a report sent by mistake would have
            // reached the server by now and would change the count below.
            ASSERT_TRUE(runUntilIdle());
            if (ending.rewarded) {
                // Exactly one more report; a second one for the same video would fail here.
                ASSERT_EQ(server.bodies().size(), reports + 1);
                EXPECT_EQ(server.bodies().back(), "uid=10001&adId=" + std::to_string(static_cast<int>(type)));
                ASSERT_EQ(continued.size(), 1u);
                EXPECT_EQ(continued[0], type);
                EXPECT_EQ(GameEntry::PlayerData->money, 180);
                EXPECT_EQ(GameEntry::PlayerData->adMoneyNum, 2);
            } else {
                EXPECT_EQ(server.bodies().size(), reports) << "reported a video not watched";
                EXPECT_TRUE(continued.empty());
                EXPECT_EQ(GameEntry::PlayerData->money, 50);
            }
        }
    }
}

TEST_F(QelvoAdTest, AWatchedVideoTheServerRefusesOrNeverHearsOfContinuesNothing) {
    for (const char* reply : {R"({"code":0,"msg":"","data":{"errCode":2015}})", "<html>502</html>", ""}) {
        SCOPED_TRACE(reply);
        if (*reply == '\0') {
            // This case has to come last, because nothing in the loop turns BaseUrl back to the
            // fake server.
            GameEntry::BaseUrl = "http://127.0.0.1:1/test";  // nobody listens
        } else {
            server.answer(reply);
        }
        // Without this the 30 checked at the end could be left over from the round before.
        coolDownOver();
        int continued = 0;
        AdvertisementCtrl::Instance().ShowAd(AdvertisementType::Revive,
                                             [&](AdvertisementType) { ++continued; });
        loaded();
        script.events.videoCompleted();
        ASSERT_TRUE(runUntilIdle());
        EXPECT_EQ(continued, 0);
        // The video was watched to its end, yet without a confirmation the profile keeps the
        // values from SetUp.
        EXPECT_EQ(GameEntry::PlayerData->money, 50);
        EXPECT_EQ(GameEntry::PlayerData->adMoneyNum, 0);
        EXPECT_EQ(GameEntry::Instance->GetAdTime(), 30) << "the cool-down started with the video's end";
    }
}

TEST_F(QelvoAdTest, ASecondRequestWhileAVideoPlaysContinuesOnlyTheSecondCaller) {
    int first = 0;
    int second = 0;
    AdvertisementCtrl::Instance().ShowAd(AdvertisementType::ResetLevelSelect,
                                         [&](AdvertisementType) { ++first; });
    loaded();
    // Replaces the waiting caller while the first video is still on the screen, and asks for a
    // load of its own.
    AdvertisementCtrl::Instance().ShowAd(AdvertisementType::LevelUpSelect,
                                         [&](AdvertisementType) { ++second; });
    EXPECT_EQ(script.loads, 2);
    // Only one video ends, the one shown for the first request, but its end counts for the request
    // made last.
    script.events.videoCompleted();  // the video that played ends
    ASSERT_TRUE(runUntilIdle());
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    // Two requests and one finished video make a single report.
    ASSERT_EQ(server.bodies().size(), 1u);
    EXPECT_EQ(server.bodies()[0], "uid=10001&adId=6");
}

TEST_F(QelvoAdTest, TheSceneShowShowsAReadyVideoAndOtherwiseLoads) {
    // With no video ready, the scene show falls back to loading one.
    QelvoAd::Instance().ShowAdWithSenseInfo();
    EXPECT_EQ(script.loads, 1);
    EXPECT_EQ(script.sceneShows, 0);
    // Only the flag is set and no loaded event is fired, so the next call has to find out for
    // itself that a video is ready. It then shows it by the scene route without loading again.
    script.ready = true;
    QelvoAd::Instance().ShowAdWithSenseInfo();
    EXPECT_EQ(script.loads, 1);
    EXPECT_EQ(script.sceneShows, 1);
}

}  // namespace
}  // namespace game
