#pragma once

#include <regex>
#include <string>

#include "engine/core/EntityRef.h"
#include "engine/net/HttpClient.h"
#include "game/frame/Singleton.h"
#include "game/net/HttpForm.h"

namespace game {

class LoginUI;

// The phone-account login: opens the account screen and sends its forms to the game server. A form
// carries a password or a code, so it goes out only over https or to this machine (the transport's
// address rule, checked before anything is sent); neither is ever logged. A refused or lost request
// shows its reason on the screen and changes nothing; a login, a registration and a reset each log
// the player in, store "uid" and "token", and go on into the menus as a device login does.
class LoginCtrl : public Singleton<LoginCtrl> {
public:
    // BaseUrl followed by the account-login route; set when the instance is made and again when the
    // screen opens (the base address may be set after the instance first exists).
    std::string loginUrl;
    std::regex reg{"^\\d{11}$"};  // eleven decimal digits, the form of a phone number
    engine::Handle<LoginUI> loginUI;

    // Creates the screen "LoginUI" and gives it this controller.
    void OnInit();
    void Login(const std::string& account, const std::string& password);
    // Reads a login reply: stores "uid" and "token" and answers true, or stores nothing and answers
    // false for an errCode or a reply without both.
    bool ParserLogin(const std::string& text);
    void Register(const std::string& phone, const std::string& code, const std::string& password,
                  const std::string& passwordConfirm);
    void ResetPassword(const std::string& phone, const std::string& code, const std::string& password,
                       const std::string& passwordConfirm);
    void Register_SendCode(const std::string& phone, const std::string& code);
    void Forget_SendCode(const std::string& phone, const std::string& code);

    bool sending() const { return sending_; }

private:
    friend class Singleton<LoginCtrl>;
    LoginCtrl();

    // The screen's tip line, and the log.
    void Show(const std::string& text, bool refusal = true);
    // False, having said why, when the server's address would expose what the form carries.
    bool SafeToSend(const std::string& url);
    void SendCode(const std::string& phone, const char* purpose);
    // Posts a form whose reply is a login (the login, a registration, a reset).
    void PostLogin(const std::string& url, const HttpForm& form, std::string what);
    void OnLoginReply(const engine::HttpResult& request, const std::string& what);

    bool sending_ = false;  // one form at a time: a second press waits for the first reply
};

}  // namespace game
