/*
 * Finds the parts of the account screen by path, wires its buttons and switches between its three
 * panels. awake must find the parts before binding, because the focus buttons are reached through
 * the stored handles, and it ends on the login panel. A press reads the inputs at that moment and
 * hands their text to the controller, which answers through ShowTip. The handles are tested at
 * each use, so a part missing from the template leaves the rest working.
 */
#include "game/ui/menu/LoginUI.h"

#include "engine/core/Entity.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "game/ui/battle/PanelParts.h"
#include "game/ui/menu/LoginCtrl.h"

namespace game {
namespace {

// Runs `action` on the screen's controller, when the screen and its controller are still there.
template <typename Action>
void onPress(engine::Entity& root, std::string_view path, LoginUI& ui, Action action) {
    // A missing button costs only its own action: it is logged and the caller goes on to bind the
    // others.
    engine::Button* button = partOf<engine::Button>(root, path).get();
    if (button == nullptr) {
        engine::Log::error("LoginUI 模板缺少按钮 {}", path);
        return;
    }
    // The listener keeps a handle instead of the reference, so a press arriving after the screen
    // has gone does nothing.
    button->addListener([self = engine::handleOf(ui), action] {
        if (LoginUI* screen = self.get()) action(*screen);
    });
}

}  // namespace

void LoginUI::awake() {
    FindParts();
    BindButtons();
    LoginPanel();
}

void LoginUI::FindParts() {
    engine::Entity& root = entity();
    loginPanel = entityOf(root, "login");
    account = partOf<engine::InputField>(root, "login/account");
    password = partOf<engine::InputField>(root, "login/password");
    loginTip = partOf<engine::Text>(root, "login/tip");
    // Both code panels have the same parts under different roots, so one loop fills both; for
    // "register" the base is "register/" and the code input is looked up at "register/code".
    for (auto [panel, name] : {std::pair{&registerPanel, "register"}, {&forgetPanel, "forget"}}) {
        const std::string base = std::string(name) + "/";
        panel->panel = entityOf(root, name);
        panel->code = partOf<engine::InputField>(root, base + "code");
        panel->phoneNum = partOf<engine::InputField>(root, base + "phoneNum");
        panel->password = partOf<engine::InputField>(root, base + "password");
        panel->passwordConfirm = partOf<engine::InputField>(root, base + "passwordConfirm");
        panel->tip = partOf<engine::Text>(root, base + "tip");
    }
    // Logged without stopping. This covers the three panels and the two login inputs; the other
    // parts are left to the tests at their use.
    if (!loginPanel.alive() || !registerPanel.panel.alive() || !forgetPanel.panel.alive() || !account ||
        !password) {
        engine::Log::error("LoginUI 模板缺少面板或输入框");
    }
}

void LoginUI::BindButtons() {
    engine::Entity& root = entity();
    // Reads the controller at press time, not now: awake may run before SetCtrl has been called,
    // and a press without a controller is then ignored.
    auto ctrl = [](LoginUI& ui) -> LoginCtrl* { return ui.loginCtrl; };
    onPress(root, "login/login", *this, [ctrl](LoginUI& ui) {
        if (LoginCtrl* c = ctrl(ui)) c->Login(TextOf(ui.account), TextOf(ui.password));
    });
    onPress(root, "login/register", *this, [](LoginUI& ui) { ui.ToRegister(); });
    onPress(root, "login/forget", *this, [](LoginUI& ui) { ui.ToForget(); });
    onPress(root, "register/register", *this, [ctrl](LoginUI& ui) {
        const CodePanel& p = ui.registerPanel;
        if (LoginCtrl* c = ctrl(ui))
            c->Register(TextOf(p.phoneNum), TextOf(p.code), TextOf(p.password), TextOf(p.passwordConfirm));
    });
    // The controller ignores the code text; only the phone number goes into the request.
    onPress(root, "register/sendCode", *this, [ctrl](LoginUI& ui) {
        if (LoginCtrl* c = ctrl(ui))
            c->Register_SendCode(TextOf(ui.registerPanel.phoneNum), TextOf(ui.registerPanel.code));
    });
    onPress(root, "register/back", *this, [](LoginUI& ui) { ui.LoginPanel(); });
    onPress(root, "forget/confirm", *this, [ctrl](LoginUI& ui) {
        const CodePanel& p = ui.forgetPanel;
        if (LoginCtrl* c = ctrl(ui))
            c->ResetPassword(TextOf(p.phoneNum), TextOf(p.code), TextOf(p.password),
                             TextOf(p.passwordConfirm));
    });
    onPress(root, "forget/sendCode", *this, [ctrl](LoginUI& ui) {
        if (LoginCtrl* c = ctrl(ui))
            c->Forget_SendCode(TextOf(ui.forgetPanel.phoneNum), TextOf(ui.forgetPanel.code));
    });
    onPress(root, "forget/back", *this, [](LoginUI& ui) { ui.LoginPanel(); });
    for (const auto& field : {account, password})
        BindFieldFocus(field);
    // The braced list holds copies of the handles, which is enough because BindFieldFocus copies
    // the handle again into its listener.
    for (CodePanel* p : {&registerPanel, &forgetPanel}) {
        for (const auto& field : {p->phoneNum, p->code, p->password, p->passwordConfirm})
            BindFieldFocus(field);
    }
}

// The field's own button lets a keyboard or a gamepad start typing, as the nickname field does.
void LoginUI::BindFieldFocus(const engine::Handle<engine::InputField>& field) {
    engine::InputField* f = field.get();
    if (f == nullptr) return;
    // An input without a button of its own gets no listener.
    if (auto* press = f->entity().getComponent<engine::Button>()) {
        press->addListener([field] {
            if (engine::InputField* target = field.get()) target->focus();
        });
    }
}

// Serves both as the starting state and as the back action. The account and password inputs are
// not emptied here, so what was typed there is still present after a visit to another panel.
void LoginUI::LoginPanel() {
    for (CodePanel* p : {&registerPanel, &forgetPanel})
        Leave(*p);
    if (engine::Entity* login = loginPanel.get(); login != nullptr && !login->activeSelf())
        login->setActive(true);
    setText(loginTip, "");
}

void LoginUI::Leave(CodePanel& panel) {
    engine::Entity* e = panel.panel.get();
    // A panel that is already hidden is left untouched, so calling this for both code panels
    // clears only the one that was open.
    if (e == nullptr || !e->activeSelf()) return;
    e->setActive(false);
    for (const auto& field : {panel.code, panel.phoneNum, panel.password, panel.passwordConfirm}) {
        if (engine::InputField* f = field.get()) f->setText("");
    }
    setText(panel.tip, "");
}

// Hides both other panels before showing this one, since ShowTip relies on at most one code panel
// being active. Only the old tip is cleared, not the inputs.
void LoginUI::ToRegister() {
    setShown(loginPanel, false);
    setShown(forgetPanel.panel, false);
    setShown(registerPanel.panel, true);
    setText(registerPanel.tip, "");
}

void LoginUI::ToForget() {
    setShown(loginPanel, false);
    setShown(registerPanel.panel, false);
    setShown(forgetPanel.panel, true);
    setText(forgetPanel.tip, "");
}

// The panel is chosen when the text arrives, not when the form was sent: if the player goes back
// to the login panel while a registration is pending, its refusal appears there. The login tip is
// also the fallback when no code panel is active.
void LoginUI::ShowTip(const std::string& text) {
    if (engine::Entity* e = registerPanel.panel.get(); e != nullptr && e->activeSelf())
        return setText(registerPanel.tip, text);
    if (engine::Entity* e = forgetPanel.panel.get(); e != nullptr && e->activeSelf())
        return setText(forgetPanel.tip, text);
    setText(loginTip, text);
}

// A missing input reads as empty text, so the controller's form check sees an empty field.
std::string LoginUI::TextOf(const engine::Handle<engine::InputField>& field) {
    const engine::InputField* f = field.get();
    return f != nullptr ? f->text : std::string();
}

}  // namespace game
