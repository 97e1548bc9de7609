// The stand-in SDK's windows as the player sees them, on a desktop's 1920x1080 and a phone's
// 2340x1080: drawn by SDL's software renderer with the generated pictures and the CJK font, saved
// beside the test data to be looked at.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/app/App.h"
#include "engine/core/Entity.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "engine/ui/UiSystem.h"
#include "game/GameComponents.h"
#include "game/frame/UIManager.h"
#include "game/platform/QuitNotice.h"
#include "game/platform/standin/DesktopRewardVideo.h"
#include "game/platform/standin/SdkWindows.h"
#include "tests/engine/ui/SoftwareScreen.h"
#include "tests/engine/ui/UiFixture.h"
#include "tests/support/TestDataDir.h"

namespace game {
namespace {

struct ScreenSize {
    int width;
    int height;
};

// Builds a small app with a UI root, scripted input and the UI system, once for each screen size,
// and draws it into a software screen whose pixels can be saved and checked.
class SdkWindowDrawTest : public ::testing::TestWithParam<ScreenSize> {
protected:
    void SetUp() override {
        // A fatal failure in SetUp keeps the test body from running, so a machine without the
        // renderer or the font stops here with the reason.
        ASSERT_TRUE(picture.ready()) << SDL_GetError();
        ASSERT_FALSE(picture.font().empty()) << "no CJK font installed (fonts-wqy-microhei)";
        engine::Resources::setRoots({HORDE_CONTENT_DIR, HORDE_GENERATED_DIR});
        registerGameComponents();
        app = std::make_unique<engine::App>();
        app->world().createEntity("UIRoot");
        app->input().setScreenSize(
            {static_cast<float>(GetParam().width), static_cast<float>(GetParam().height)});
        script = std::make_unique<engine::testing::ScriptedInput>(*app);
        app->addSystem(script.get());
        ui = std::make_unique<engine::UiSystem>(app->input(), app->renderer());
        app->addSystem(ui.get());
        // The start-up's logo behind, as the SDK's windows open over it.
        UIManager::Instance().CreateScreen("Logo");
    }
    void TearDown() override {
        // The UI system was built over the app's input and renderer, so it goes before them.
        ui.reset();
        app.reset();
    }
    // Runs two frames so that a window just opened gets laid out and drawn, saves the picture,
    // then fails if any pixel marks a missing picture or character.
    void shoot(const std::string& name) {
        app->runFrames(2);
        ASSERT_TRUE(picture.saveSized(::testing_support::testDataDir(), name));
        EXPECT_EQ(picture.missingPixels(), 0) << name << ": a picture or a character is missing";
    }
    // Goes on until no entity of that name is left, running a frame after each destroy before it
    // looks again, so the next picture shows one window only.
    void closeAll(const char* name) {
        while (engine::Entity* e = app->world().find(name)) {
            e->destroy();
            app->runFrames(1);
        }
    }

    // Declared before the app, so it is constructed first and destroyed last, and the drawing
    // target outlives the renderer that uses it.
    engine::testing::SoftwareScreen picture{GetParam().width, GetParam().height};
    std::unique_ptr<engine::App> app;
    std::unique_ptr<engine::testing::ScriptedInput> script;
    std::unique_ptr<engine::UiSystem> ui;
};

// These windows share the entity name RealNameUI, so each is closed before the next opens. The 60
// seconds keep the timed ones open far longer than the two frames a picture takes.
TEST_P(SdkWindowDrawTest, TheRealNameWindows) {
    showPendingRealName(60.f, [] {});
    shoot("sdk_realname_pending");
    closeAll("RealNameUI");
    showMinorNotice(0, nullptr);
    shoot("sdk_realname_minor_out_of_hours");
    closeAll("RealNameUI");
    // The first argument is the play time left in seconds: 25 * 60 is 1500, or 25 minutes, where
    // the 0 above gives the out-of-hours text.
    showMinorNotice(25 * 60, nullptr);
    shoot("sdk_realname_minor_in_hours");
    closeAll("RealNameUI");
    showUnverifiedRealName(nullptr, nullptr);
    shoot("sdk_realname_unverified");
    closeAll("RealNameUI");
    showRealNamePassed(60.f);
    shoot("sdk_realname_passed");
}

TEST_P(SdkWindowDrawTest, TheNoticeBeforeTheExit) {
    QuitNotice::Show(
        "实名认证失败（错误码 "
        "1003）：玩家取消了实名认证。按照国家规定，未通过实名认证无法进入游戏，游戏即将退出。");
    shoot("sdk_quit_notice");
}

TEST_P(SdkWindowDrawTest, ThePrivacyWindow) {
    showPrivacySettings();
    shoot("sdk_privacy");
}

TEST_P(SdkWindowDrawTest, TheVideoCountdown) {
    StandInConfig config;
    // No delay before the SDK's reply, so two frames are enough for the video to load and open.
    config.replySeconds = 0.f;
    DesktopRewardVideo video(config);
    RewardVideoEvents events;
    events.loaded = [&video] { video.Show(); };
    // The events must be set before LoadAd, because it is the loaded event that calls Show.
    video.SetEvents(events);
    video.LoadAd({});
    app->runFrames(2);
    ASSERT_NE(app->world().find("RewardVideoUI"), nullptr);
    app->renderer().setDrawing(false);  // the frames before the picture need no pixels
    // 180 frames are three seconds at 60 a second, so the picture catches the countdown under way.
    app->runFrames(60 * 3);
    // Drawing has to be on again before shoot, which saves and checks real pixels.
    app->renderer().setDrawing(true);
    shoot("sdk_video_countdown");
}

// The video's buttons answer the keyboard and the gamepad (Enter the focused skip, Escape the close)
// and taps.
TEST_P(SdkWindowDrawTest, TheVideoAnswersKeysAndTaps) {
    struct Case {
        const char* name;
        std::function<void(engine::Input&)> act;
        const char* ending;
    };
    const float w = static_cast<float>(GetParam().width);
    const Case cases[] = {
        {"enter", [](engine::Input& in) { in.keyDown(engine::Key::Enter); }, "skipped"},
        {"escape", [](engine::Input& in) { in.keyDown(engine::Key::Escape); }, "closed"},
        // The close button's centre: 40 + 110 units from the right edge, 40 + 55 from the top.
        {"tap",
         [w](engine::Input& in) {
             // On the 1920 wide screen this taps at 1770, on the 2340 wide one at 2190, so the
             // button must stay anchored to the right edge. Both screens are 1080 high and share
             // the 95 from the top.
             in.tap({w - 150.f, 95.f});
         },
         "closed"},
    };
    app->renderer().setDrawing(false);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StandInConfig config;
        config.replySeconds = 0.f;
        DesktopRewardVideo video(config);
        // Events are appended rather than overwritten, so a second one shows: a skip that also
        // reported a close would read "skippedclosed".
        std::string ended;
        RewardVideoEvents events;
        events.loaded = [&video] { video.Show(); };
        events.skipped = [&] { ended += "skipped"; };
        events.closed = [&] { ended += "closed"; };
        events.videoCompleted = [&] { ended += "completed"; };
        video.SetEvents(events);
        video.LoadAd({});
        app->runFrames(2);
        ASSERT_NE(app->world().find("RewardVideoUI"), nullptr);
        // Hands the action to the scripted input system, which performs it during the frames that
        // follow.
        script->next = c.act;
        app->runFrames(3);
        EXPECT_EQ(ended, c.ending);
        // The window must be gone before the next round, whose search by name would otherwise find
        // the old one.
        EXPECT_EQ(app->world().find("RewardVideoUI"), nullptr);
    }
}

// Runs each test at both sizes and names them by size, as in 1920x1080, which keeps to the letters
// and digits a test name may hold.
INSTANTIATE_TEST_SUITE_P(Sizes, SdkWindowDrawTest,
                         ::testing::Values(ScreenSize{1920, 1080}, ScreenSize{2340, 1080}),
                         [](const auto& info) {
                             return std::to_string(info.param.width) + "x" +
                                    std::to_string(info.param.height);
                         });

}  // namespace
}  // namespace game
