/*
 * Words the login-failure dialog: the outcome's kind picks the reason, the online flag matters
 * only when nobody answered, and a closing line asks the player to press confirm.
 */
#include "game/frame/LoginFailure.h"

#include "game/frame/ConstStr.h"
#include "game/net/NetworkFunc.h"

namespace game {
namespace {

// A code other than 0 is printed even when no text is known for it; 0 gives the bare refusal.
std::string refusal(int errCode) {
    if (errCode == 0) return "服务器拒绝登录";
    const std::string known = NetworkFunc::ParserErrorCode(errCode);
    return "服务器拒绝登录" + (known.empty() ? std::string() : "：" + known) + "（错误码 " +
           std::to_string(errCode) + "）";
}

}  // namespace

std::string loginFailureText(const ReplyOutcome& outcome, bool online) {
    std::string reason;
    switch (outcome.kind) {
        case ReplyOutcome::Kind::Refused:
            reason = refusal(outcome.errCode);
            break;
        case ReplyOutcome::Kind::Unreadable:
        case ReplyOutcome::Kind::Done:  // a success whose members could not be read
            reason = "服务器回复无法识别";
            break;
        case ReplyOutcome::Kind::Unanswered:
            reason = online ? "无法连接服务器" : ConstStr::noNetworkTips;
            break;
    }
    return reason + "\n点击确定重新登录";
}

}  // namespace game
