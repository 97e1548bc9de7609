/*
 * Takes an account form from the screen, checks it, posts it and turns the reply into a login or a
 * tip. Login, Register and ResetPassword differ in fields and route, then meet in PostLogin and
 * OnLoginReply; the two code requests meet in SendCode, whose reply only yields a tip. Both paths
 * share sending_, so one pending request blocks them all. ParserLogin has to accept a login reply
 * before the screen is destroyed and the game entered.
 */
#include "game/ui/menu/LoginCtrl.h"

#include "engine/core/Entity.h"
#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "engine/net/UrlPolicy.h"
#include "game/frame/ConstStr.h"
#include "game/frame/GameEntry.h"
#include "game/frame/UIManager.h"
#include "game/net/ApiReplies.h"
#include "game/net/ApiRoutes.h"
#include "game/net/HttpHelp.h"
#include "game/net/ReplyOutcome.h"
#include "game/ui/menu/AccountFormRule.h"
#include "game/ui/menu/LoginUI.h"
#include "game/ui/menu/MenuFailure.h"

namespace game {
namespace {

namespace key = api::key;
namespace route = api::route;

// Plain concatenation with no separator added, so the slash between the two has to come from one
// of them. BaseUrl is read at each call, so the register, reset and code addresses follow a change
// of it at once, unlike the stored loginUrl.
std::string routeUrl(std::string_view path) {
    return GameEntry::BaseUrl + std::string(path);
}

constexpr const char* kCodeAsked = "验证码已申请，请向客服索取";
constexpr const char* kReplyUnreadable = "登录回复格式错误";

}  // namespace

LoginCtrl::LoginCtrl() : loginUrl(routeUrl(route::accountLogin)) {}

void LoginCtrl::OnInit() {
    loginUrl = routeUrl(route::accountLogin);
    LoginUI* ui = UIManager::Instance().Create<LoginUI>("LoginUI");
    if (ui == nullptr) {
        engine::Log::error("LoginUI 界面创建失败");
        return;
    }
    // Held as a handle because a successful login destroys the screen; Show asks the handle each
    // time and only logs when no screen answers.
    loginUI = engine::handleOf(*ui);
    ui->SetCtrl(this);
}

void LoginCtrl::Show(const std::string& text, bool refusal) {
    if (refusal) {
        engine::Log::error("账号界面: {}", text);
    } else {
        engine::Log::info("账号界面: {}", text);
    }
    if (LoginUI* ui = loginUI.get()) ui->ShowTip(text);
}

bool LoginCtrl::SafeToSend(const std::string& url) {
    // The optional holds a reason only when the address is turned down. The log gets that reason,
    // the player the fixed text.
    if (auto problem = engine::urlProblem(url)) {
        engine::Log::error("账号信息不发往 {}: {}", url, *problem);
        Show(kAddressUnsafe);
        return false;
    }
    return true;
}

// The form is checked first, so one with a problem is neither built nor posted. The same order
// holds in Register and ResetPassword.
void LoginCtrl::Login(const std::string& account, const std::string& password) {
    if (std::string problem = loginFormProblem(account, password, reg); !problem.empty())
        return Show(problem);
    engine::Log::info("账号登录 {}", account);  // never the password
    HttpForm form;
    form.AddField(std::string(key::phone), account);
    form.AddField(std::string(key::password), password);
    PostLogin(loginUrl, form, "登录");
}

void LoginCtrl::Register(const std::string& phone, const std::string& code, const std::string& password,
                         const std::string& passwordConfirm) {
    if (std::string problem = codeFormProblem(phone, code, password, passwordConfirm, reg); !problem.empty())
        return Show(problem);
    engine::Log::info("注册账号 {}", phone);  // never the code or the password
    HttpForm form;
    form.AddField(std::string(key::phone), phone);
    form.AddField(std::string(key::verifyCode), code);
    form.AddField(std::string(key::password), password);
    PostLogin(routeUrl(route::accountRegister), form, "注册");
}

void LoginCtrl::ResetPassword(const std::string& phone, const std::string& code, const std::string& password,
                              const std::string& passwordConfirm) {
    if (std::string problem = codeFormProblem(phone, code, password, passwordConfirm, reg); !problem.empty())
        return Show(problem);
    engine::Log::info("重置密码 {}", phone);
    HttpForm form;
    form.AddField(std::string(key::phone), phone);
    form.AddField(std::string(key::verifyCode), code);
    form.AddField(std::string(key::password), password);
    PostLogin(routeUrl(route::accountResetPassword), form, "重置密码");
}

// The code field is the one the code will go into; asking for one needs only the number.
void LoginCtrl::Register_SendCode(const std::string& phone, const std::string& /*code*/) {
    SendCode(phone, "注册");
}

void LoginCtrl::Forget_SendCode(const std::string& phone, const std::string& /*code*/) {
    SendCode(phone, "重置密码");
}

// The purpose reaches only the log: registration and reset ask with the same route and the same
// single field, the phone number.
void LoginCtrl::SendCode(const std::string& phone, const char* purpose) {
    if (std::string problem = sendCodeProblem(phone, reg); !problem.empty()) return Show(problem);
    const std::string url = routeUrl(route::accountSendCode);
    // sending_ is tested first, so a press during a pending request ends silently; SafeToSend,
    // which can show a tip, is then not reached.
    if (sending_ || !SafeToSend(url)) return;
    engine::Log::info("申请验证码({}) {}", purpose, phone);
    HttpForm form;
    form.AddField(std::string(key::phone), phone);
    // Raised before the post: were it raised afterwards, a handler that ran inside HttpPost would
    // have its reset overwritten and block every later form.
    sending_ = true;
    HttpHelp::HttpPost(url, form, [this](const engine::HttpResult& request) {
        // Lowered ahead of the switch, so the next press gets through whatever the outcome was.
        sending_ = false;
        ReplyOutcome outcome = readOutcome(request);
        switch (outcome.kind) {
            case ReplyOutcome::Kind::Done:
                return Show(kCodeAsked, false);
            case ReplyOutcome::Kind::Refused:
                return Show(menuRefusalText(&outcome.data));
            case ReplyOutcome::Kind::Unanswered:
            case ReplyOutcome::Kind::Unreadable:
                return Show(kMenuNoReply);
        }
    });
}

void LoginCtrl::PostLogin(const std::string& url, const HttpForm& form, std::string what) {
    if (sending_ || !SafeToSend(url)) return;
    sending_ = true;
    // The handler owns its copy of the text, since it may run after PostLogin has returned.
    HttpHelp::HttpPost(url, form, [this, what = std::move(what)](const engine::HttpResult& request) {
        sending_ = false;
        OnLoginReply(request, what);
    });
}

void LoginCtrl::OnLoginReply(const engine::HttpResult& request, const std::string& what) {
    if (!request.error.empty() || request.body.empty()) {
        engine::Log::error("{}请求失败 {}", what, request.error);
        return Show(kMenuNoReply);
    }
    // ParserLogin answers only yes or no, so on a no the reply is read again to choose the tip.
    // Here only Unanswered counts as no reply; SendCode treats Unreadable that way too.
    if (!ParserLogin(request.body)) {
        ReplyOutcome outcome = readOutcome(request);
        return Show(outcome.kind == ReplyOutcome::Kind::Unanswered ? kMenuNoReply
                                                                   : menuRefusalText(&outcome.data));
    }
    engine::Log::info("游戏内登陆成功");
    LoginReply reply;
    // This parse can throw and the const lookup below needs the key to exist. Both hold because
    // ParserLogin has just accepted the same text with an object under that key.
    const auto body = nlohmann::json::parse(request.body);
    if (!readReply(body[key::data], reply)) return Show(kReplyUnreadable);
    if (LoginUI* ui = loginUI.get()) ui->entity().destroy();
    GameEntry::EnterAfterLogin(reply);
}

bool LoginCtrl::ParserLogin(const std::string& text) {
    // With exceptions switched off, malformed text gives a discarded value, which is not an object
    // and so fails the next test.
    const auto reply = nlohmann::json::parse(text, nullptr, false);
    if (!reply.is_object()) return false;
    auto data = reply.find(key::data);
    if (data == reply.end() || !data->is_object()) return false;
    // The mere presence of the field means refusal, whatever its value, and it is looked at before
    // uid and token.
    if (auto errCode = data->find(key::errCode); errCode != data->end()) {
        // The code may arrive as a string or a number. A number 7 dumps as 7 and a string "7" is
        // taken without its quotes, so both compare equal below; dumping the string would keep the
        // quotes.
        const std::string code = errCode->is_string() ? errCode->get<std::string>() : errCode->dump();
        if (code == std::to_string(api::err::accountLoginState)) {
            engine::Log::error("登录失败: 字段 state 有误");
        } else if (code == std::to_string(api::err::accountLoginUid)) {
            engine::Log::error("登录失败: 字段 uid 有误");
        } else {
            engine::Log::error("登录失败: 错误码 {}", code);
        }
        return false;
    }
    auto uid = data->find(key::uid);
    auto token = data->find(key::token);
    // The order matters: the iterators are tested before they are followed, and the type before
    // get_ref, which throws on a value that is not a string.
    if (uid == data->end() || token == data->end() || !uid->is_string() || !token->is_string() ||
        uid->get_ref<const std::string&>().empty() || token->get_ref<const std::string&>().empty()) {
        engine::Log::error("{}", kReplyUnreadable);
        return false;
    }
    // Reached only with both values present and not empty, so a uid is not stored without its
    // token.
    auto& settings = engine::SettingsStore::shared();
    settings.setString(ConstStr::uidStr, uid->get<std::string>());
    settings.setString(ConstStr::tokenStr, token->get<std::string>());
    return true;
}

}  // namespace game
