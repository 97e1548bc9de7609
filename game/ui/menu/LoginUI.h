#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/EntityRef.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"

namespace game {

class LoginCtrl;

// The phone-account screen: one of its three panels at a time ("login", "register", "forget"),
// starting with the login panel. Going back to the login panel empties the panel being left. Each
// panel has a tip line where the controller says why a form was not sent or was refused.
class LoginUI : public engine::Component {
public:
    LoginCtrl* loginCtrl = nullptr;

    void awake() override;
    void SetCtrl(LoginCtrl* ctrl) { loginCtrl = ctrl; }

    void LoginPanel();
    void ToRegister();
    void ToForget();
    // Shown on the panel that is open.
    void ShowTip(const std::string& text);

    // The parts, for the buttons and for tests.
    struct CodePanel {
        engine::EntityRef panel;
        engine::Handle<engine::InputField> code, phoneNum, password, passwordConfirm;
        engine::Handle<engine::Text> tip;
    };
    engine::EntityRef loginPanel;
    engine::Handle<engine::InputField> account, password;
    engine::Handle<engine::Text> loginTip;
    CodePanel registerPanel;
    CodePanel forgetPanel;

private:
    void FindParts();
    void BindButtons();
    void BindFieldFocus(const engine::Handle<engine::InputField>& field);
    static void Leave(CodePanel& panel);
    static std::string TextOf(const engine::Handle<engine::InputField>& field);
};

}  // namespace game
