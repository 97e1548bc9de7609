// Start-up and rewarded videos over the desktop stand-in for the publisher's SDK, as the program runs
// them: each configured real-name outcome, its windows and where it leads, and each video outcome.

#include "game/platform/standin/DesktopSdk.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <regex>
#include <vector>

#include "engine/app/App.h"
#include "engine/core/Entity.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Settings.h"
#include "engine/core/World.h"
#include "engine/net/HttpClient.h"
#include "engine/net/Reachability.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/GameComponents.h"
#include "game/frame/GameEntry.h"
#include "game/frame/SDKManager.h"
#include "game/frame/Scenes.h"
#include "game/frame/UIManager.h"
#include "game/platform/AdvertisementCtrl.h"
#include "game/platform/QelvoAd.h"
#include "game/platform/QelvoRealName.h"
#include "tests/game/platform/FakeGameServer.h"
#include "tests/support/TestDataDir.h"

namespace game {
namespace {

// Fills in the weekday and the time only. The date stays zero, so the result must not go through
// mktime, which would work out the weekday again from the date.
std::tm at(int weekday, int hour, int minute, int second) {
    std::tm t{};
    t.tm_wday = weekday;
    t.tm_hour = hour;
    t.tm_min = minute;
    t.tm_sec = second;
    return t;
}

// Runs the real start scene in a real App, with logins sent over HTTP to a fake game server. Tests
// change config, call startUp, then step frames and press the buttons of the windows that appear.
class StandInTest : public ::testing::Test {
protected:
    void SetUp() override {
        ::setenv("HORDE_DATA_DIR", dataDir.c_str(), 1);
        engine::Resources::setRoots({HORDE_CONTENT_DIR});
        registerGameComponents();
        // Replaces the opening of the menus with a counter, so a count above zero marks the end of
        // start-up, login included.
        GameEntry::Startup.openMenus = [this] { ++menusOpened; };
        registerScenes(app.world());
        app.addSystem(&http);
        // Fixed to reachable so that the result does not depend on the network of the machine
        // running the test.
        engine::setReachabilityOverride(true);
        // BaseUrl is shared by the whole program, so the value found here is put back in TearDown.
        savedUrl = GameEntry::BaseUrl;
        GameEntry::BaseUrl = server.url();
        server.acceptLogin();
        config.localNow = [] { return at(2, 10, 0, 0); };  // a Tuesday morning: no play for minors
    }
    void TearDown() override {
        useDesktopSdk(std::nullopt);
        // These singletons outlive the fixture, so what they hold is dropped here, before the app
        // is destroyed and before the next test starts.
        SDKManager::instance().sdk.reset();
        QelvoAd::Instance()._rewardVideoAd.reset();
        QelvoRealName::Instance()._realName.reset();
        GameEntry::BaseUrl = savedUrl;
        engine::setReachabilityOverride(std::nullopt);
        std::filesystem::remove_all(dataDir);
    }
    // The config is handed over before the scene loads, so a test has to make its changes to
    // config before this call.
    void startUp() {
        useDesktopSdk(config);
        app.world().loadSceneNow(kStartScene);
    }
    // Runs frames (at 60 a second) until `done` holds, waiting on replies in flight; false after
    // `seconds` of game frames.
    bool runUntil(const std::function<bool()>& done, float seconds) {
        // Two seconds, for example, are at most 120 frames. The condition is looked at after each
        // frame, so at least one frame runs even if it already holds.
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
            app.frame(engine::App::kDefaultFrameTime);
            // Game frames pass much faster than real time; without this wait the frame budget
            // could run out before the server's reply arrives.
            if (http.pendingCount() > 0) http.waitForActivity(5);
            if (done()) return true;
        }
        return false;
    }
    // The condition never holds, so the full time is run: 0.1 seconds are six frames.
    void run(float seconds) {
        runUntil([] { return false; }, seconds);
    }
    engine::Entity* window(const char* name) { return app.world().find(name); }
    // A missing part reads as empty text, which fails the caller's comparison instead of crashing.
    // The window itself must not be null.
    std::string textOf(engine::Entity* w, const char* path) {
        engine::Entity* part = w->find(path);
        return part != nullptr ? part->getComponent<engine::Text>()->text : std::string();
    }
    // Clicks the button component directly, without any input or hit test, so it checks for itself
    // that the part exists and is active. A failed check returns from this helper only, and the
    // calling test goes on.
    void press(engine::Entity* w, const char* path) {
        ASSERT_NE(w, nullptr);
        engine::Entity* part = w->find(path);
        ASSERT_NE(part, nullptr) << path;
        ASSERT_TRUE(part->activeInHierarchy()) << path;
        part->getComponent<engine::Button>()->click();
    }
    engine::Entity* notice() { return UIManager::Instance().UIRoot()->find("TipsUI_Confirm"); }
    bool loggedIn() { return !server.logins().empty(); }

    const std::filesystem::path dataDir =
        ::testing_support::testDataDir() / ("standin_" + std::to_string(::getpid()));
    testing::FakeGameServer server;
    engine::App app;
    engine::HttpClient http;
    std::string savedUrl;
    StandInConfig config;
    int menusOpened = 0;
};

TEST_F(StandInTest, AnAdultLogsInWithTheDeviceIdKeptOwnerOnlyAndNeverLogged) {
    engine::LogCapture log;
    startUp();
    ASSERT_TRUE(runUntil([this] { return menusOpened > 0; }, 5.f));
    const auto logins = server.logins();
    ASSERT_EQ(logins.size(), 1u);
    std::smatch m;
    // The whole request must match: 32 lowercase hex digits and the fixed token, with nothing
    // before or after. The captured group is the device id.
    ASSERT_TRUE(std::regex_match(logins[0], m, std::regex("open_id=([0-9a-f]{32})&token=token")))
        << logins[0];
    const std::string id = m[1];
    auto& settings = engine::SettingsStore::shared();
    EXPECT_EQ(settings.getString("sdk_device_id"), id);
    struct stat st {};
    ASSERT_EQ(::stat(settings.file().c_str(), &st), 0);
    // The mask leaves only the permission bits; 0600 is read and write for the owner and nothing
    // for anyone else.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_FALSE(log.contains(id)) << "the device id is the login credential";
    EXPECT_TRUE(log.inOrder({"sdk 初始化成功", "检测实名认证 成功", "sdk 登录成功", "登录成功"}));
    EXPECT_EQ(deviceIdFrom(settings), id) << "the next start is the same device";
}

TEST_F(StandInTest, AKeptDeviceIdThatIsNotOneIsReplaced) {
    auto& settings = engine::SettingsStore::shared();
    // Each of these fails the form of 32 hex digits in its own way. The third has the right length
    // and is wrong only in its last character.
    for (const char* kept : {"", "short", "0123456789abcdef0123456789abcdeZ", "x' OR 1=1 --"}) {
        settings.setString("sdk_device_id", kept);
        const std::string id = deviceIdFrom(settings);
        EXPECT_TRUE(std::regex_match(id, std::regex("[0-9a-f]{32}"))) << kept;
        // The replacement is written back, so the next start reads it instead of making another.
        EXPECT_EQ(settings.getString("sdk_device_id"), id);
    }
    // A second store with a file of its own has no id yet, so a new one is made for it.
    engine::SettingsStore otherDevice(dataDir / "other.json");
    EXPECT_NE(deviceIdFrom(otherDevice), deviceIdFrom(settings)) << "each device its own id";
}

// The device check answers that the adult is not confirmed yet, so there is a waiting window and
// no login. The SDK's later confirmation reaches the bridge through the success hook, which logs
// in.
TEST_F(StandInTest, APendingAdultIsLoggedInOnceTheSdksOwnCheckConfirms) {
    config.realName = RealNameOutcome::Pending;
    startUp();
    ASSERT_TRUE(runUntil([this] { return window("RealNameUI") != nullptr; }, 2.f));
    EXPECT_NE(textOf(window("RealNameUI"), "bg/content").find("核验中"), std::string::npos);
    EXPECT_FALSE(loggedIn());
    ASSERT_TRUE(runUntil([this] { return menusOpened > 0; }, 5.f));
    EXPECT_EQ(server.logins().size(), 1u);
    // The passed notice uses the same entity name as the waiting window, so only the text tells
    // them apart.
    ASSERT_NE(window("RealNameUI"), nullptr);
    EXPECT_NE(textOf(window("RealNameUI"), "bg/content").find("实名认证通过"), std::string::npos);
    // The passed notice stays up for checkSeconds; the extra 0.1 gives it six frames to go.
    run(config.checkSeconds + 0.1f);
    EXPECT_EQ(window("RealNameUI"), nullptr) << "the passed notice closes by itself";
}

// Two windows follow each other: the SDK's own explanation of the limits, and after its confirm
// the bridge's notice. Only closing the second one ends the program.
TEST_F(StandInTest, AMinorOutOfHoursIsToldTheLimitsThenEndsAfterANotice) {
    config.realName = RealNameOutcome::Minor;
    startUp();
    ASSERT_TRUE(runUntil([this] { return window("RealNameUI") != nullptr; }, 2.f));
    engine::Entity* w = window("RealNameUI");
    EXPECT_NE(textOf(w, "bg/content").find("20:00 至 21:00"), std::string::npos);
    EXPECT_NE(textOf(w, "bg/content").find("现在不在可游戏时间内"), std::string::npos);
    press(w, "bg/confirm");
    ASSERT_TRUE(runUntil([this] { return notice() != nullptr; }, 2.f));
    EXPECT_FALSE(app.quitRequested());
    press(notice(), "bg/confirm");
    run(0.1f);
    EXPECT_TRUE(app.quitRequested());
    EXPECT_FALSE(loggedIn());
}

TEST_F(StandInTest, AMinorInHoursPlaysUntilTheHourEnds) {
    config.realName = RealNameOutcome::Minor;
    // This clock stands still, so the end of play has to come from counting down the three seconds
    // left, not from reading the time again.
    config.localNow = [] { return at(5, 20, 59, 57); };  // Friday, three seconds before nine
    startUp();
    ASSERT_TRUE(runUntil([this] { return window("RealNameUI") != nullptr; }, 2.f));
    // Three seconds are shown as one minute, so the text rounds up to whole minutes.
    EXPECT_NE(textOf(window("RealNameUI"), "bg/content").find("还可游戏 1 分钟"), std::string::npos);
    press(window("RealNameUI"), "bg/confirm");
    // Two of the three seconds pass without a notice; it must then come within the next two.
    run(2.f);
    EXPECT_EQ(notice(), nullptr);
    ASSERT_TRUE(runUntil([this] { return notice() != nullptr; }, 2.f));
    EXPECT_FALSE(loggedIn()) << "the bridge logs in adults only";
}

TEST_F(StandInTest, AnUnverifiedPlayerVerifiesAndPlaysOrLeavesAfterANotice) {
    config.realName = RealNameOutcome::Unverified;
    startUp();
    ASSERT_TRUE(runUntil([this] { return window("RealNameUI") != nullptr; }, 2.f));
    EXPECT_EQ(textOf(window("RealNameUI"), "bg/cancel/Text"), "退出游戏");
    // Confirm starts the verification, and its success logs in and opens the menus while the
    // passed notice still shows.
    press(window("RealNameUI"), "bg/confirm");
    ASSERT_TRUE(runUntil([this] { return menusOpened > 0; }, 5.f));
    EXPECT_EQ(server.logins().size(), 1u);
    press(window("RealNameUI"), "bg/confirm");  // the passed notice: on into the game
    run(0.1f);
    EXPECT_EQ(window("RealNameUI"), nullptr);
}

TEST_F(StandInTest, AnUnverifiedPlayerWhoLeavesGetsANoticeThenTheExit) {
    config.realName = RealNameOutcome::Unverified;
    engine::LogCapture log;
    startUp();
    ASSERT_TRUE(runUntil([this] { return window("RealNameUI") != nullptr; }, 2.f));
    // Leaving is reported to the bridge as real-name failure 1003, and it is the bridge that shows
    // the notice and ends the program.
    press(window("RealNameUI"), "bg/cancel");
    run(0.1f);
    ASSERT_NE(notice(), nullptr);
    EXPECT_TRUE(log.contains("实名认证失败 错误码1003"));
    press(notice(), "mask");
    run(0.1f);
    EXPECT_TRUE(app.quitRequested());
    EXPECT_FALSE(loggedIn());
}

TEST_F(StandInTest, AFailingRealNameServiceEndsAfterANotice) {
    config.realName = RealNameOutcome::Fail;
    engine::LogCapture log;
    startUp();
    ASSERT_TRUE(runUntil([this] { return notice() != nullptr; }, 3.f));
    // Two reports arrive with the same code. The failed device check is only logged, and the
    // failure hook that follows it brings the notice and the exit.
    EXPECT_TRUE(log.inOrder({"CheckDeviceRealName Fail errCode = 1002", "实名认证失败 错误码1002"}));
    EXPECT_FALSE(app.quitRequested());
    press(notice(), "bg/confirm");
    run(0.1f);
    EXPECT_TRUE(app.quitRequested());
    EXPECT_FALSE(loggedIn());
}

TEST_F(StandInTest, AFailedInitialisationStaysOnTheStartScreensWithoutLogin) {
    config.init = InitOutcome::Fail;
    engine::LogCapture log;
    startUp();
    // Long enough for a login, a notice or an exit to show up if one were coming; the start
    // screens simply stay.
    run(3.f);
    EXPECT_TRUE(log.contains("Init Fail errCode = -1"));
    EXPECT_FALSE(loggedIn());
    EXPECT_FALSE(app.quitRequested());
    EXPECT_EQ(notice(), nullptr);
}

TEST_F(StandInTest, ThePrivacyWindowKeepsThePersonalAdsChoice) {
    // The shared settings store lives as long as the process, so an earlier choice is removed to
    // test the default, which is on.
    engine::SettingsStore::shared().remove("sdk_personal_ads");
    startUp();
    ASSERT_TRUE(runUntil([this] { return menusOpened > 0; }, 5.f));
    SDKManager::instance().ShowPrivacy();
    engine::Entity* w = window("PrivacyUI");
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(textOf(w, "bg/ads/Text"), "个性化广告推荐：已开启");
    press(w, "bg/ads");
    EXPECT_EQ(textOf(w, "bg/ads/Text"), "个性化广告推荐：已关闭");
    // The fallback is 1, so reading 0 proves that the choice was really stored.
    EXPECT_EQ(engine::SettingsStore::shared().getInt("sdk_personal_ads", 1), 0);
    press(w, "bg/close");
    run(0.1f);
    EXPECT_EQ(window("PrivacyUI"), nullptr);
}

// What a video outcome must lead to. Reward and cool-down are separate, because a video that is
// skipped, closed or broken off starts the cool-down without paying.
struct VideoCase {
    VideoOutcome outcome;
    bool rewarded;
    bool coolDown;
};

class StandInVideoTest : public StandInTest, public ::testing::WithParamInterface<VideoCase> {
protected:
    // Starts the game as a confirmed adult and asks for a video for gold.
    void askForVideo(bool nobodyWatching, VideoOutcome configured) {
        // The configured outcome is passed in rather than taken from the case, since the tests
        // with a player configure Watch whatever the player then does.
        config.video = configured;
        config.videoAuto = nobodyWatching;
        startUp();
        ASSERT_TRUE(runUntil([this] { return menusOpened > 0; }, 5.f));
        // A known balance to compare with: a rewarded video takes it from 50 to 180, any other
        // outcome leaves 50.
        GameEntry::PlayerData->SetMoney(50);
        AdvertisementCtrl::Instance().ShowAd(AdvertisementType::Coin,
                                             [this](AdvertisementType) { ++continued; });
    }
    void expectOutcome() {
        EXPECT_EQ(window("RewardVideoUI"), nullptr) << "the video window outlived the video";
        // Only a reward sends a request that is counted here; the login made at start-up is not
        // among these bodies.
        EXPECT_EQ(server.bodies().size(), GetParam().rewarded ? 1u : 0u);
        // The caller's continuation runs once after a reward and not at all otherwise.
        EXPECT_EQ(continued, GetParam().rewarded ? 1 : 0);
        EXPECT_EQ(GameEntry::PlayerData->money, GetParam().rewarded ? 180 : 50);
        EXPECT_EQ(GameEntry::Instance->GetAdTime() > 0, GetParam().coolDown);
    }
    int continued = 0;
};

// With nobody at the window every outcome happens by itself, a video to be watched too.
TEST_P(StandInVideoTest, EachOutcomeWithNobodyWatching) {
    askForVideo(true, GetParam().outcome);
    // Three seconds are far fewer than the 15 of a watched video, so with nobody watching even
    // that one has to end early.
    run(3.f);
    expectOutcome();
}

// Only a failed load leaves no cool-down. A video that loaded but failed to show does start it.
INSTANTIATE_TEST_SUITE_P(Outcomes, StandInVideoTest,
                         ::testing::Values(VideoCase{VideoOutcome::Watch, true, true},
                                           VideoCase{VideoOutcome::Skip, false, true},
                                           VideoCase{VideoOutcome::Close, false, true},
                                           VideoCase{VideoOutcome::Error, false, true},
                                           VideoCase{VideoOutcome::ShowFail, false, true},
                                           VideoCase{VideoOutcome::LoadFail, false, false}));

// A suite of its own, so that it runs only with the three outcomes a player can bring about at the
// window.
class StandInWatchTest : public StandInVideoTest {};

// A player at the window: the countdown runs on real time to the reward, or the player skips or
// closes it.
TEST_P(StandInWatchTest, ThePlayerWatchesSkipsOrCloses) {
    askForVideo(false, VideoOutcome::Watch);
    ASSERT_TRUE(runUntil([this] { return window("RewardVideoUI") != nullptr; }, 2.f));
    app.world().time.timeScale = 0.f;  // a battle's pause does not stop the video
    engine::Entity* w = window("RewardVideoUI");
    EXPECT_EQ(textOf(w, "time"), "15 秒后可获得奖励");
    // 300 frames at 60 a second take the countdown from 15 to 10, although the game's time scale
    // is zero.
    run(5.f);
    EXPECT_EQ(textOf(w, "time"), "10 秒后可获得奖励");
    EXPECT_TRUE(server.bodies().empty());
    // For Watch neither button is pressed, and the countdown runs out by itself.
    if (GetParam().outcome == VideoOutcome::Skip) press(w, "skip");
    if (GetParam().outcome == VideoOutcome::Close) press(w, "close");
    // Ten seconds are left, so eleven carry a watched video past its end. After a skip or a close
    // the same wait shows that no late reward follows.
    run(11.f);
    expectOutcome();
}

INSTANTIATE_TEST_SUITE_P(Choices, StandInWatchTest,
                         ::testing::Values(VideoCase{VideoOutcome::Watch, true, true},
                                           VideoCase{VideoOutcome::Skip, false, true},
                                           VideoCase{VideoOutcome::Close, false, true}));

}  // namespace
}  // namespace game
