/*
 * Compares the whole login failure message for several kinds of reply.
 */
#include "game/frame/LoginFailure.h"

#include <gtest/gtest.h>

namespace game {
namespace {

using Kind = ReplyOutcome::Kind;

TEST(LoginFailure, SaysWhatHappenedAndHowToGoOn) {
    // errCode shows in the text of a refusal: 2011 gives the number alone, 2002 a reason as well,
    // and 0 leaves the code out. An outcome of Kind::Done reads the same as an unreadable reply.
    struct Case {
        Kind kind;
        int errCode;
        bool online;
        const char* text;
    } cases[] = {
        {Kind::Unanswered, 0, false, "没有网络链接\n点击确定重新登录"},
        {Kind::Unanswered, 0, true, "无法连接服务器\n点击确定重新登录"},
        {Kind::Unreadable, 0, true, "服务器回复无法识别\n点击确定重新登录"},
        {Kind::Done, 0, true, "服务器回复无法识别\n点击确定重新登录"},
        {Kind::Refused, 2011, true, "服务器拒绝登录（错误码 2011）\n点击确定重新登录"},
        {Kind::Refused, 2002, true, "服务器拒绝登录：uid错误，未找到该用户（错误码 2002）\n点击确定重新登录"},
        {Kind::Refused, 0, true, "服务器拒绝登录\n点击确定重新登录"},
    };
    for (const auto& c : cases) {
        ReplyOutcome outcome;
        outcome.kind = c.kind;
        outcome.errCode = c.errCode;
        EXPECT_EQ(loginFailureText(outcome, c.online), c.text);
    }
}

}  // namespace
}  // namespace game
