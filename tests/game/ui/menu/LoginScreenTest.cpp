// The phone-account screen over a loopback server that answers what each test gives it: the phone
// pattern, the panels, the checks before anything is sent, and what a refused login leaves behind.

#include <gtest/gtest.h>

#include "engine/core/Settings.h"
#include "engine/ui/InputField.h"
#include "game/ui/menu/AccountFormRule.h"
#include "game/ui/menu/LoginCtrl.h"
#include "game/ui/menu/LoginUI.h"
#include "game/ui/menu/MenuFailure.h"
#include "tests/game/ui/menu/MenuFixture.h"

namespace game::testing {
namespace {

// Checks what the phone-account screen refuses before sending, which message it shows, and what a
// failed login leaves in the settings. The base fixture has already gone through a start-up login
// with uid 10001, and SetUp here opens the account screen on top of it through OnInit. Most tests
// set the fields through their handles and press buttons by path, while the keyboard test sends
// key and text input through frames. The server's list of calls then tells whether a form left the
// client.
constexpr const char* kPhone = "13800138000";

class LoginScreenTest : public MenuTest {
protected:
    void SetUp() override {
        MenuTest::SetUp();
        LoginCtrl::Instance().OnInit();
        ASSERT_NE(screen(), nullptr);
    }
    // Asked for on each use, since another OnInit may put a different screen behind the handle.
    LoginUI* screen() { return LoginCtrl::Instance().loginUI.get(); }
    static void fill(const engine::Handle<engine::InputField>& field, const std::string& text) {
        ASSERT_NE(field.get(), nullptr);
        // Sets the whole text at once without focus or key input, so a second fill replaces the
        // first.
        field.get()->setText(text);
    }
    static std::string textOf(const engine::Handle<engine::Text>& text) {
        return text.get() != nullptr ? text.get()->text : "(no text)";
    }
    // The requests that reached the server on `route`.
    size_t callsTo(std::string_view route) {
        // A plain substring search over the recorded calls, so a fragment such as "tamrin" is
        // enough to pick out a route.
        size_t n = 0;
        for (const auto& call : server.calls())
            n += call.find(route) != std::string::npos ? 1 : 0;
        return n;
    }
    static std::string stored(std::string_view key) { return engine::SettingsStore::shared().getString(key); }
};

TEST_F(LoginScreenTest, ThePhonePatternTakesExactlyElevenDecimalDigits) {
    const struct {
        const char* text;
        bool phone;
    } cases[] = {
        {"13800138000", true},
        {"00000000000", true},
        {"1380013800", false},
        {"138001380000", false},
        {"1380013800a", false},
        {"138 0013800", false},
        {"", false},
        {"+8613800138", false},
        {"１３８００１３８０００", false},
        {"13800138000\n", false},
        {"-1380013800", false},
    };
    // regex_match has to cover the whole string, so twelve digits or a trailing newline fail
    // although eleven digits are in there. Only the shape counts: eleven zeros pass, while
    // full-width digits are multi-byte characters and do not.
    for (const auto& c : cases)
        EXPECT_EQ(std::regex_match(std::string(c.text), LoginCtrl::Instance().reg), c.phone) << c.text;
}

TEST_F(LoginScreenTest, TheScreenOpensOnTheLoginPanelAndGoingBackEmptiesThePanelLeft) {
    LoginUI* ui = screen();
    EXPECT_TRUE(shown(ui, "login"));
    EXPECT_FALSE(shown(ui, "register"));
    EXPECT_FALSE(shown(ui, "forget"));
    for (const char* panel : {"register", "forget"}) {
        press(ui, std::string("login/") + panel);
        EXPECT_FALSE(shown(ui, "login")) << panel;
        EXPECT_TRUE(shown(ui, panel)) << panel;
        // Both panels have the same set of fields, so one reference lets the loop run the same
        // steps on either.
        LoginUI::CodePanel& p = std::string(panel) == "register" ? ui->registerPanel : ui->forgetPanel;
        fill(p.phoneNum, kPhone);
        fill(p.code, "123456");
        fill(p.password, "secret-pass");
        fill(p.passwordConfirm, "secret-pass");
        press(ui, std::string(panel) + "/back");
        EXPECT_TRUE(shown(ui, "login")) << panel;
        EXPECT_FALSE(shown(ui, panel)) << panel;
        for (const auto& field : {p.phoneNum, p.code, p.password, p.passwordConfirm})
            EXPECT_EQ(field.get()->text, "") << panel;
    }
}

TEST_F(LoginScreenTest, BothSendCodeButtonsRefuseABadNumberAndSendNothing) {
    LoginUI* ui = screen();
    for (const char* panel : {"register", "forget"}) {
        press(ui, std::string("login/") + panel);
        LoginUI::CodePanel& p = std::string(panel) == "register" ? ui->registerPanel : ui->forgetPanel;
        // An empty number also breaks the pattern but has a message of its own, so emptiness must
        // be tested first.
        for (auto [number, text] : {std::pair{"1380013800", kPhoneFormat}, {"", kPhoneEmpty}}) {
            fill(p.phoneNum, number);
            press(ui, std::string(panel) + "/sendCode");
            EXPECT_EQ(textOf(p.tip), text) << panel << " " << number;
        }
        press(ui, std::string(panel) + "/back");
    }
    // Gives a request sent by mistake the time to reach the server; counting at once could miss
    // it.
    ASSERT_TRUE(idle());
    EXPECT_EQ(callsTo("sendCode"), 0u);
}

TEST_F(LoginScreenTest, EachFormSaysItsFirstProblemAndSendsNothing) {
    LoginUI* ui = screen();
    // Some rows break several rules and so pin down the order of the checks: an empty confirmation
    // also differs from the password, yet must be reported as empty. The last row uses "short"
    // twice, so that only the length is wrong.
    const struct {
        const char *phone, *code, *password, *confirm, *text;
    } cases[] = {
        {"", "123456", "secret-pass", "secret-pass", kPhoneEmpty},
        {kPhone, "", "secret-pass", "secret-pass", kCodeEmpty},
        {kPhone, "123456", "", "secret-pass", kPasswordEmpty},
        {kPhone, "123456", "secret-pass", "", kConfirmEmpty},
        {"1380013800", "123456", "secret-pass", "secret-pass", kPhoneFormat},
        {kPhone, "123456", "secret-pass", "secret-pasS", kConfirmDiffers},
        {kPhone, "123456", "short", "short", kPasswordLength},
    };
    for (const char* panel : {"register", "forget"}) {
        press(ui, std::string("login/") + panel);
        LoginUI::CodePanel& p = std::string(panel) == "register" ? ui->registerPanel : ui->forgetPanel;
        for (const auto& c : cases) {
            fill(p.phoneNum, c.phone);
            fill(p.code, c.code);
            fill(p.password, c.password);
            fill(p.passwordConfirm, c.confirm);
            // The panels differ in the name of their submit button: register/register against
            // forget/confirm.
            press(ui, std::string(panel) + (std::string(panel) == "register" ? "/register" : "/confirm"));
            EXPECT_EQ(textOf(p.tip), c.text) << panel << " " << c.phone << " " << c.password;
        }
        press(ui, std::string(panel) + "/back");
    }
    // The login form has no code or confirmation, so only the two empty fields and the number's
    // format are left to refuse.
    for (auto [account, password, text] : {std::tuple{"", "secret-pass", kPhoneEmpty},
                                           {kPhone, "", kPasswordEmpty},
                                           {"1380013800", "secret-pass", kPhoneFormat}}) {
        fill(ui->account, account);
        fill(ui->password, password);
        press(ui, "login/login");
        EXPECT_EQ(textOf(ui->loginTip), text) << account;
    }
    ASSERT_TRUE(idle());
    EXPECT_EQ(callsTo("/auth/account/"), 0u);
    EXPECT_EQ(callsTo("tamrin"), 0u);
}

TEST_F(LoginScreenTest, ARefusedLoginStoresNothingAndShowsTheReason) {
    // The first reply carries errCode as a string and the others as a number, and both must count
    // as refusals. 1001 has no wording of its own and falls back to the general message with the
    // number in it.
    const struct {
        const char* reply;
        std::string text;
    } cases[] = {
        {R"({"code":1001,"msg":"","data":{"errCode":"1001"}})", "操作失败（错误码 1001）"},
        {R"({"code":2022,"msg":"wrong","data":{"errCode":2022}})", "手机号或密码错误"},
        {R"({"code":2024,"msg":"locked","data":{"errCode":2024}})", "尝试次数过多，请15分钟后再试"},
    };
    // The rounds share one screen, because a refusal has to leave it open for the next attempt.
    for (const auto& c : cases) {
        server.answer("/openapi/auth/login/tamrin/GameLogin", c.reply);
        fill(screen()->account, kPhone);
        fill(screen()->password, "secret-pass");
        press(screen(), "login/login");
        ASSERT_TRUE(idle());
        EXPECT_EQ(stored("uid"), "10001") << c.reply;  // the start-up login's, untouched
        EXPECT_EQ(stored("token"), "t0ken") << c.reply;
        ASSERT_NE(screen(), nullptr);
        EXPECT_EQ(textOf(screen()->loginTip), c.text);
    }
    // Three replies that must not pass as a login: an errCode under an outer code of 0, a missing
    // token, and text that is not JSON. The uid 9 they carry must not reach the settings.
    EXPECT_FALSE(
        LoginCtrl::Instance().ParserLogin(R"({"code":0,"data":{"errCode":"1001","uid":"9","token":"x"}})"));
    EXPECT_FALSE(LoginCtrl::Instance().ParserLogin(R"({"code":0,"data":{"uid":"9"}})"));
    EXPECT_FALSE(LoginCtrl::Instance().ParserLogin("not json"));
    EXPECT_EQ(stored("uid"), "10001");
}

TEST_F(LoginScreenTest, ALostLoginSaysSo) {
    // The server drops the request without a reply, so there is no error code to translate and the
    // screen needs a separate message.
    server.answer("/openapi/auth/login/tamrin/GameLogin", MenuServer::kHangUp);
    fill(screen()->account, kPhone);
    fill(screen()->password, "secret-pass");
    press(screen(), "login/login");
    ASSERT_TRUE(idle());
    EXPECT_EQ(textOf(screen()->loginTip), kMenuNoReply);
    EXPECT_EQ(stored("uid"), "10001");
}

TEST_F(LoginScreenTest, TheFormTravelsInTheBodyAndOnlyToASafeAddress) {
    fill(screen()->account, kPhone);
    fill(screen()->password, "secret-pass");
    // A refusal is enough here, since the test looks at the request and not at what follows from
    // the answer.
    server.answer("/openapi/auth/login/tamrin/GameLogin",
                  R"({"code":2022,"msg":"","data":{"errCode":2022}})");
    press(screen(), "login/login");
    ASSERT_TRUE(idle());
    ASSERT_EQ(callsTo("tamrin"), 1u);
    for (const auto& call : server.calls()) {
        // The list also holds the calls of the start-up, which carry no form.
        if (call.find("tamrin") == std::string::npos) continue;
        // The space before phone marks the start of the body; in a query string a ? or & would
        // stand there.
        EXPECT_NE(call.find(" phone=13800138000&password=secret-pass"), std::string::npos) << call;
    }

    GameEntry::BaseUrl = "http://example.com/test";  // plain http to another machine
    LoginCtrl::Instance().OnInit();
    fill(screen()->account, kPhone);
    fill(screen()->password, "secret-pass");
    press(screen(), "login/login");
    // Checked without idle(), as the refusal has to come during the press itself.
    EXPECT_EQ(textOf(screen()->loginTip), kAddressUnsafe);
    // The address is not the test server's, so its list of calls could not show a request; the
    // client's own queue has to be empty instead.
    EXPECT_EQ(http.pendingCount(), 0u);
}

TEST_F(LoginScreenTest, KeysTypeIntoAFieldEndTypingAndThenGoBack) {
    // Key down and key up get a frame each, so that a second Enter counts as a new press and not
    // as the first one still held.
    auto key = [this](engine::Key k) {
        frame([k](engine::Input& in) { in.keyDown(k); });
        frame([k](engine::Input& in) { in.keyUp(k); });
    };
    key(engine::Key::Enter);  // the focus starts on the number's field: Enter starts typing there
    ASSERT_TRUE(screen()->account.get()->focused());
    frame([](engine::Input& in) { in.commitText(kPhone); });
    key(engine::Key::Enter);  // ends typing
    EXPECT_EQ(screen()->account.get()->text, kPhone);
    EXPECT_FALSE(screen()->account.get()->focused());

    press(screen(), "login/register");
    // Lets the focus settle on the newly opened panel before the next key arrives.
    frames(1);
    key(engine::Key::Enter);  // the register panel's focus starts on its number
    ASSERT_TRUE(screen()->registerPanel.phoneNum.get()->focused());
    frame([](engine::Input& in) { in.commitText(kPhone); });
    key(engine::Key::Escape);  // ends typing only
    EXPECT_FALSE(screen()->registerPanel.phoneNum.get()->focused());
    EXPECT_TRUE(shown(screen(), "register"));
    EXPECT_EQ(screen()->registerPanel.phoneNum.get()->text, kPhone);
    key(engine::Key::Escape);  // the register panel's back
    EXPECT_TRUE(shown(screen(), "login"));
    EXPECT_FALSE(shown(screen(), "register"));
    EXPECT_EQ(screen()->registerPanel.phoneNum.get()->text, "");
}

TEST_F(LoginScreenTest, PasswordsShowAsStars) {
    fill(screen()->password, "secret-pass");
    // The displayed text is brought up to date by a frame, so one has to run between filling the
    // field and reading it.
    frames(1);
    // One star for each character: secret-pass has eleven. The field keeps the real text, which is
    // what the login request sends.
    EXPECT_EQ(textAt(screen(), "login/password/Text"), "***********");
    EXPECT_EQ(textAt(screen(), "login/account/Placeholder"), "请输入手机号");
}

}  // namespace
}  // namespace game::testing
