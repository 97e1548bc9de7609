// The phone-account screen against the real gameserver on a free loopback port, started as the
// development flag starts it: register with a code the admin command issued, a wrong password
// refused on the screen, a password reset, and into the menus each time. Neither side's log ever
// holds a password or a code.

#include <gtest/gtest.h>

#include <regex>

#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "game/ui/menu/LoginCtrl.h"
#include "game/ui/menu/LoginUI.h"
#include "game/ui/menu/MakeNameUI.h"
#include "tests/game/ui/menu/MenuFixture.h"
#include "tests/server/ServerProcess.h"

namespace game::testing {
namespace {

// Runs the phone-account screen against a real gameserver process and takes one phone number
// through registration, login and password reset. SetUp starts the client with the account login
// hooked in, loads the start scene and waits for the tables and the network. The tests then press
// and type by entity path, and idle() follows a press that sends a request so that the reply is in
// before anything is checked. Issued codes and client log lines are collected on the way, and each
// test ends by searching both sides' logs for its secrets.
constexpr const char* kPhone = "13912345678";
constexpr const char* kPassword = "first-password-1";

class LoginEndToEndTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(gameserver.running());
        ::setenv("HORDE_DATA_DIR", dataDir.c_str(), 1);
        // setSink returns the sink it replaces, which is kept for TearDown. The lambda captures
        // this, so it must not stay installed after the fixture is gone.
        savedSink = engine::Log::setSink(
            [this](engine::LogLevel, std::string_view line) { clientLog += std::string(line) + "\n"; });
        engine::Resources::setRoots({HORDE_CONTENT_DIR});
        registerGameComponents();
        // Set before the start scene loads, because the start-up picks between this hook and the
        // device login.
        GameEntry::Startup.accountLogin = [] { LoginCtrl::Instance().OnInit(); };
        registerScenes(app.world());
        app.addSystem(&http);
        app.addSystem(&script);
        ui = std::make_unique<engine::UiSystem>(app.input(), app.renderer());
        app.addSystem(ui.get());
        // Fixes the answer to reachable, so that the result does not hang on the network of the
        // machine running the test.
        engine::setReachabilityOverride(true);
        savedUrl = GameEntry::BaseUrl;
        GameEntry::BaseUrl = gameserver.baseUrl();
        // As on a fresh install: no login stored by a test before.
        engine::SettingsStore::shared().setString("uid", "");
        engine::SettingsStore::shared().setString("token", "");
        app.world().loadSceneNow(kStartScene);
        // Loading is spread over frames; the limit turns a load that never ends into a failure
        // instead of a hang.
        ASSERT_TRUE(app.runUntil([] { return DbManager::Instance().isLoadEnd; }, 600));
        ASSERT_TRUE(idle());
    }
    void TearDown() override {
        app.removeSystem(ui.get());
        app.removeSystem(&script);
        // The hook is global, so a later test in the same process would otherwise start with the
        // account screen.
        GameEntry::Startup.accountLogin = nullptr;
        GameEntry::BaseUrl = savedUrl;
        engine::setReachabilityOverride(std::nullopt);
        engine::Log::setSink(savedSink);
        std::filesystem::remove_all(dataDir);
    }

    bool idle() { return runUntilIdle(app, http); }
    LoginUI* screen() {
        LoginUI* s = LoginCtrl::Instance().loginUI.get();
        // An entity marked for destruction can still be reached through its handle, so a screen
        // that is closing already counts as gone.
        return s != nullptr && !s->entity().destroyRequested() ? s : nullptr;
    }
    bool menusOpen() {
        MainUI_Test* m = MainCtrl::Instance().mainUI.get();
        return m != nullptr && !m->entity().destroyRequested();
    }
    void press(std::string_view path) {
        engine::Entity* e = screen() != nullptr ? screen()->entity().find(path) : nullptr;
        auto* b = e != nullptr ? e->getComponent<engine::Button>() : nullptr;
        // A failed ASSERT returns from this helper only; the calling test records the failure and
        // goes on.
        ASSERT_NE(b, nullptr) << path;
        b->click();
    }
    // Typed as the platform's text input delivers it: the field is pressed, then the text arrives.
    void type(std::string_view path, const std::string& text) {
        press(path);
        auto* field = screen()->entity().find(path)->getComponent<engine::InputField>();
        ASSERT_TRUE(field->focused()) << path;
        // Empties the field first so that the new text replaces the old: the reset test types a
        // code into the same field twice.
        field->setText("");
        // The text is handed over during the next frame, so that frame has to run before the field
        // loses its focus.
        script.next = [text](engine::Input& in) { in.commitText(text); };
        app.frame(engine::App::kDefaultFrameTime);
        field->blur();
    }
    std::string tip(std::string_view panel) {
        engine::Entity* e =
            screen() != nullptr ? screen()->entity().find(std::string(panel) + "/tip") : nullptr;
        auto* t = e != nullptr ? e->getComponent<engine::Text>() : nullptr;
        // The fallback tells a missing tip apart from one that is there but empty.
        return t != nullptr ? t->text : "(no tip)";
    }
    // The code the admin command prints for the number.
    std::string issueCode(const std::string& phone = kPhone) {
        const std::string out = gameserver.adminOutput({"issue-code", "--phone", phone});
        std::smatch m;
        // Captures six digits between a colon with a space and another space, as in ": 123456 ".
        // The matches point into out, which therefore has to be a named string that outlives m.
        EXPECT_TRUE(std::regex_search(out, m, std::regex(": (\\d{6}) "))) << out;
        const std::string code = m.size() > 1 ? m[1].str() : std::string();
        // Remembered so that expectNoSecretsLogged can look for each issued code later.
        codes.push_back(code);
        return code;
    }
    static std::string stored(std::string_view key) { return engine::SettingsStore::shared().getString(key); }

    // Registers through the screen's register panel; the screen closes and the menus open.
    void registerThroughScreen(const std::string& password) {
        press("login/register");
        type("register/phoneNum", kPhone);
        press("register/sendCode");
        ASSERT_TRUE(idle());
        EXPECT_EQ(tip("register"), "验证码已申请，请向客服索取");
        // The screen's request does not bring the code back; the tip sends the player to support,
        // and the admin command plays that part here.
        type("register/code", issueCode());
        type("register/password", password);
        type("register/passwordConfirm", password);
        press("register/register");
        ASSERT_TRUE(idle());
        app.frame(engine::App::kDefaultFrameTime);
        // The tip is read only when the assertion fails, which is when there is still a screen to
        // read it from.
        ASSERT_EQ(screen(), nullptr) << "the screen stayed open: " << tip("register");
        ASSERT_TRUE(menusOpen());
    }
    void logIn(const std::string& password) {
        type("login/account", kPhone);
        type("login/password", password);
        press("login/login");
        ASSERT_TRUE(idle());
        app.frame(engine::App::kDefaultFrameTime);
    }
    // Neither log holds a password or a code that went through the screen.
    void expectNoSecretsLogged(const std::vector<std::string>& passwords) {
        const std::string serverLog = gameserver.log();
        for (const auto& secret : passwords) {
            EXPECT_EQ(clientLog.find(secret), std::string::npos) << secret;
            EXPECT_EQ(serverLog.find(secret), std::string::npos) << secret;
        }
        for (const auto& code : codes) {
            EXPECT_EQ(clientLog.find(code), std::string::npos) << code;
            EXPECT_EQ(serverLog.find(code), std::string::npos) << code;
        }
    }

    testing_server::ServerProcess gameserver{{},
                                             false};  // no development login: the phone is the only way in
    // The process id keeps test runs going on at the same time out of each other's directory.
    const std::filesystem::path dataDir =
        ::testing_support::testDataDir() / ("login_" + std::to_string(::getpid()));
    engine::App app;
    engine::HttpClient http;
    // Takes the app's input in its constructor, so it has to be declared after app: members are
    // built in order of declaration.
    ScriptedInput script{app.input()};
    std::unique_ptr<engine::UiSystem> ui;
    std::string savedUrl;
    engine::Log::Sink savedSink;
    std::string clientLog;
    std::vector<std::string> codes;
};

TEST_F(LoginEndToEndTest, TheFlagOpensTheScreenInsteadOfTheDeviceLoginAndANewNumberRegisters) {
    ASSERT_NE(screen(), nullptr);
    EXPECT_FALSE(menusOpen());
    EXPECT_TRUE(stored("uid").empty());
    EXPECT_EQ(gameserver.log().find("qelvo"), std::string::npos) << "a device login was posted";

    registerThroughScreen(kPassword);
    EXPECT_FALSE(stored("uid").empty());
    EXPECT_EQ(stored("token").size(), 64u);
    EXPECT_EQ(GameEntry::PlayerData->money, 500);
    EXPECT_NE(MainCtrl::Instance().makeNameUI.get(), nullptr);  // a new account has no name yet
    expectNoSecretsLogged({kPassword});
}

TEST_F(LoginEndToEndTest, AWrongPasswordIsRefusedOnTheScreenAndTheRightOneLogsIn) {
    registerThroughScreen(kPassword);
    const std::string uid = stored("uid");
    const std::string token = stored("token");
    // Opens the screen again while the registered login is still stored, so a refused attempt has
    // something it could wrongly overwrite.
    LoginCtrl::Instance().OnInit();
    logIn("not-the-password");
    ASSERT_NE(screen(), nullptr);
    EXPECT_EQ(tip("login"), "手机号或密码错误");
    EXPECT_EQ(stored("token"), token);

    logIn(kPassword);
    EXPECT_EQ(screen(), nullptr) << tip("login");
    // The same uid shows that the login reached the registered account, while the token is a new
    // one.
    EXPECT_EQ(stored("uid"), uid);
    EXPECT_NE(stored("token"), token);
    expectNoSecretsLogged({kPassword, "not-the-password"});
}

TEST_F(LoginEndToEndTest, AForgottenPasswordIsResetWithAnIssuedCode) {
    registerThroughScreen(kPassword);
    const std::string uid = stored("uid");
    LoginCtrl::Instance().OnInit();
    press("login/forget");
    type("forget/phoneNum", kPhone);
    press("forget/sendCode");
    ASSERT_TRUE(idle());
    const std::string code = issueCode();
    // Must differ from the issued code for certain, so 111111 steps in should the server have
    // issued 000000.
    const std::string wrong = code == "000000" ? "111111" : "000000";
    type("forget/code", wrong);
    type("forget/password", "second-password-2");
    type("forget/passwordConfirm", "second-password-2");
    press("forget/confirm");
    ASSERT_TRUE(idle());
    EXPECT_EQ(tip("forget"), "验证码错误或已过期");

    // Only the code is typed again. Both passwords are still in their fields, and the wrong
    // attempt must not have used up the issued code.
    type("forget/code", code);
    press("forget/confirm");
    ASSERT_TRUE(idle());
    app.frame(engine::App::kDefaultFrameTime);
    EXPECT_EQ(screen(), nullptr) << tip("forget");
    EXPECT_EQ(stored("uid"), uid);

    LoginCtrl::Instance().OnInit();
    // The old password has to fail after the reset. The refusal leaves the screen open, so the
    // next logIn types over the same fields.
    logIn(kPassword);
    EXPECT_EQ(tip("login"), "手机号或密码错误");
    logIn("second-password-2");
    EXPECT_EQ(screen(), nullptr);
    expectNoSecretsLogged({kPassword, "second-password-2"});
}

}  // namespace
}  // namespace game::testing
