// The publisher SDK bridge over a scripted SDK: each answer of the SDK's start-up and real-name check,
// and the login forms, notices and exits they lead to.

#include "game/platform/SDKQelvo.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Entity.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/platform/QuitNotice.h"
#include "tests/game/frame/FrameFixture.h"
#include "tests/game/platform/ScriptedSdk.h"

namespace game {
namespace {

// Has the form of a real device id, 32 lowercase hex digits, and is searched for in the log as
// well as in the login form.
constexpr const char* kDevice = "0123456789abcdef0123456789abcdef";

// Runs a real SDKQelvo over the scripted SDK. A test plays the SDK by invoking the callbacks kept
// in script, then looks at the forms, the notice under uiRoot and the quit request.
class SdkBridgeTest : public testing::FrameTest {
protected:
    void SetUp() override {
        FrameTest::SetUp();
        // Cleared by hand because one test below calls TearDown and SetUp again within its body,
        // where the members are not built anew.
        script = {};
        forms.clear();
        initFinished = 0;
        bridge = std::make_unique<SDKQelvo>(std::make_unique<testing::ScriptedSdk>(script));
    }
    void TearDown() override {
        // The bridge is destroyed while the base fixture still stands, the reverse of the order in
        // SetUp.
        bridge.reset();
        FrameTest::TearDown();
    }
    // Binds the login callback and starts the SDK.
    void start() {
        // Keeps the forms in order of arrival, so a test can count logins; a callback with success
        // false fails the test.
        bridge->BindEvent([this](bool success, const HttpForm& form) {
            EXPECT_TRUE(success);
            forms.push_back(form);
        });
        bridge->Init([this] { ++initFinished; });
    }
    void initialised() {
        // Calling an empty std::function throws, so this turns a missing Init into a plain test
        // failure.
        ASSERT_TRUE(script.initSuccess);
        script.initSuccess(SdkInitInfo{kDevice});
    }
    engine::Entity* notice() { return uiRoot->find("TipsUI_Confirm"); }

    testing::SdkScript script;
    std::unique_ptr<SDKQelvo> bridge;
    std::vector<HttpForm> forms;
    int initFinished = 0;
};

// The form must hold exactly these two fields in this order; the size is asserted first because
// the lines after it index into the fields.
void expectDeviceForm(const HttpForm& form) {
    ASSERT_EQ(form.fields().size(), 2u);
    EXPECT_EQ(form.fields()[0], (std::pair<std::string, std::string>{"open_id", kDevice}));
    EXPECT_EQ(form.fields()[1], (std::pair<std::string, std::string>{"token", "token"}));
}

// Follows the whole chain: Init waits, its success sets the hooks, creates the service and starts
// the device check, and only the answer to that check produces a form.
TEST_F(SdkBridgeTest, AConfirmedAdultIsLoggedInWithTheDeviceForm) {
    engine::LogCapture log;
    start();
    EXPECT_EQ(script.inits, 1);
    EXPECT_EQ(script.checks, 0) << "nothing before the SDK answers";
    initialised();
    EXPECT_EQ(script.hooksSet, 1);
    EXPECT_EQ(script.services, 1);
    EXPECT_EQ(script.checks, 1);
    EXPECT_EQ(initFinished, 1);
    EXPECT_TRUE(forms.empty());
    // The first flag means adult, the second confirmed. Only both together log in at once.
    script.checkSuccess(true, true);
    ASSERT_EQ(forms.size(), 1u);
    expectDeviceForm(forms[0]);
    EXPECT_EQ(bridge->deviceId, kDevice);
    EXPECT_TRUE(log.contains("检测实名认证 成功"));
    EXPECT_FALSE(log.contains(kDevice)) << "the device id is the login credential";
}

// With (true, false) the check alone delivers nothing; the form comes from the success hook set at
// initialisation.
TEST_F(SdkBridgeTest, AnAdultNotYetConfirmedWaitsForTheSuccessHook) {
    start();
    initialised();
    script.checkSuccess(true, false);
    EXPECT_TRUE(forms.empty());
    script.realNameSuccess(true, "");
    ASSERT_EQ(forms.size(), 1u);
    expectDeviceForm(forms[0]);
}

// A minor's confirmation is no failure: there is no form, but no notice or exit either. The SDK
// reports the end of play separately, through the anti-addiction hook.
TEST_F(SdkBridgeTest, TheSuccessHookForAMinorPostsNothingAndDoesNotEnd) {
    start();
    initialised();
    script.checkSuccess(false, true);
    script.realNameSuccess(false, "");
    // Gives a notice or an exit two frames to appear before the test says there is none.
    frames(2);
    EXPECT_TRUE(forms.empty());
    EXPECT_FALSE(app->quitRequested());
    EXPECT_EQ(notice(), nullptr);
}

// The bridge does not merge the two answers, so whoever binds the login callback must cope with
// being called twice.
TEST_F(SdkBridgeTest, BothConfirmationsDeliverAFormEach) {
    start();
    initialised();
    script.checkSuccess(true, true);
    script.realNameSuccess(true, "");
    EXPECT_EQ(forms.size(), 2u);
}

// An error from the device check is only logged. The hooks set earlier stay in force, so the
// success hook can still complete the login.
TEST_F(SdkBridgeTest, AFailedDeviceCheckIsLoggedAndALaterConfirmationStillLogsIn) {
    engine::LogCapture log;
    start();
    initialised();
    script.checkFail(1002, "busy");
    EXPECT_TRUE(log.contains("CheckDeviceRealName Fail errCode = 1002, errMessage = busy"));
    EXPECT_TRUE(forms.empty());
    frames(2);
    EXPECT_FALSE(app->quitRequested());
    script.realNameSuccess(true, "");
    EXPECT_EQ(forms.size(), 1u);
}

// Hooks, device check and the finish callback all hang on initialisation succeeding; after a
// failure the program stays open with none of them done.
TEST_F(SdkBridgeTest, AFailedInitialisationStaysWithoutLoginOrHooks) {
    engine::LogCapture log;
    start();
    script.initFail(-7, "no service");
    frames(2);
    EXPECT_TRUE(log.contains("Init Fail errCode = -7, errMessage = no service"));
    EXPECT_EQ(script.hooksSet, 0);
    EXPECT_EQ(script.checks, 0);
    EXPECT_EQ(initFinished, 0);
    EXPECT_TRUE(forms.empty());
    EXPECT_FALSE(app->quitRequested());
}

// Each way the SDK ends play: a Chinese notice over a paused game first, the exit when it closes.
TEST_F(SdkBridgeTest, ARealNameFailureOrTheAntiAddictionSignalEndsAfterANotice) {
    struct Case {
        const char* name;
        std::function<void(testing::SdkScript&)> signal;
        const char* logLine;
        const char* noticeText;
    };
    const Case cases[] = {
        {"failure", [](testing::SdkScript& s) { s.realNameFail(1003, "玩家取消了实名认证"); },
         "实名认证失败 错误码1003 错误信息玩家取消了实名认证", "未通过实名认证无法进入游戏"},
        {"anti-addiction", [](testing::SdkScript& s) { s.antiAddiction(); }, "防沉迷", "未成年人仅可在周五"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (const char* closeBy : {"bg/confirm", "mask"}) {
            SCOPED_TRACE(closeBy);
            // Each round needs a fresh app, as the round before left a quit request behind. The
            // first TearDown undoes the framework's own SetUp, and the framework's last TearDown
            // matches the last SetUp here.
            TearDown();
            SetUp();
            engine::LogCapture log;
            start();
            initialised();
            // Starts from a running clock, so the zero found below must come from the notice.
            world().time.timeScale = 1.f;
            c.signal(script);
            EXPECT_TRUE(log.contains(c.logLine));
            frames(2);
            EXPECT_FALSE(app->quitRequested()) << "ended before the player could read why";
            EXPECT_EQ(world().time.timeScale, 0.f) << "the game runs on behind the notice";
            engine::Entity* dialog = notice();
            ASSERT_NE(dialog, nullptr);
            EXPECT_NE(dialog->find("bg/content")->getComponent<engine::Text>()->text.find(c.noticeText),
                      std::string::npos);
            c.signal(script);  // a second signal while the notice shows opens no second one
            frames(1);
            EXPECT_EQ(uiRoot->childCount(), 1u);
            dialog->find(closeBy)->getComponent<engine::Button>()->click();
            frames(2);
            EXPECT_TRUE(app->quitRequested());
            EXPECT_TRUE(forms.empty());
        }
    }
}

TEST_F(SdkBridgeTest, TheNoticeEndsTheProgramByItselfWhenNobodyCloses) {
    start();
    initialised();
    script.antiAddiction();
    // Frames run at 60 a second. The exit must not have come 10 frames before the reading time is
    // up, and must have come 10 frames after it, which leaves room for frames spent opening the
    // notice.
    const int readFrames = static_cast<int>(QuitNotice::kReadSeconds * 60);
    frames(readFrames - 10);
    EXPECT_FALSE(app->quitRequested());
    frames(20);
    EXPECT_TRUE(app->quitRequested());
}

TEST_F(SdkBridgeTest, LoginLogoutAndRealNameDoNothingInAnyState) {
    // Compares the SDK's call count before and after, so it works in any state, but it needs forms
    // to be empty on entry.
    auto pokeAll = [this] {
        const int calls = script.calls();
        bridge->Login();
        bridge->Logout();
        bridge->RealName();
        EXPECT_EQ(script.calls(), calls);
        EXPECT_TRUE(forms.empty());
    };
    pokeAll();  // not started
    start();
    pokeAll();  // initialising
    initialised();
    pokeAll();  // initialised, waiting on the check
    script.checkSuccess(true, true);
    // The confirmation just delivered its form; it is dropped so that pokeAll sees only what its
    // own calls cause.
    forms.clear();
    pokeAll();  // confirmed
    EXPECT_FALSE(app->quitRequested());
}

// Also covers a null finish callback. A confirmation that arrives with no login callback bound is
// not kept for later: binding delivers nothing by itself, and the single form at the end comes
// from the second Finish.
TEST_F(SdkBridgeTest, FinishBeforeBindEventDoesNothing) {
    bridge->Init(nullptr);
    initialised();
    script.checkSuccess(true, true);  // confirmed with no callback bound: nothing to call
    bridge->Finish();
    EXPECT_TRUE(forms.empty());
    bridge->BindEvent([this](bool, const HttpForm& form) { forms.push_back(form); });
    bridge->Finish();
    EXPECT_EQ(forms.size(), 1u);
}

// Works before Init, so the window does not depend on the SDK having started.
TEST_F(SdkBridgeTest, ThePrivacyButtonOpensTheSdksWindow) {
    bridge->ShowPrivacy();
    EXPECT_EQ(script.privacyShown, 1);
}

}  // namespace
}  // namespace game
