/*
 * Gives readOutcome results made of an HTTP status, an error text and a body, and checks the kind
 * and the errCode it reads from them. The kind separates a request that was carried out from one
 * refused, one without a usable answer and one whose answer is not in the expected form.
 */
#include "game/net/ReplyOutcome.h"

#include <gtest/gtest.h>

namespace game {
namespace {

using Kind = ReplyOutcome::Kind;

TEST(ReplyOutcome, TellsCountedRefusedUnansweredAndForeignRepliesApart) {
    struct Case {
        const char* what;
        long status;
        const char* error;
        const char* body;
        // A proper envelope counts as a refusal even under status 400 or 401. Under 500 the same
        // kind of body is ignored and the request counts as unanswered.
        Kind kind;
        // Stays 0 when no errCode fits an int, so 0 alone does not mean success and the kind must
        // be looked at too. 4294969305 is 2^32 + 2009: cutting it to 32 bits would turn it into
        // the real code 2009.
        int errCode;
    } cases[] = {
        {"carried out", 200, "", R"({"code":0,"msg":"ok","data":{"money":5}})", Kind::Done, 0},
        {"refused", 200, "", R"({"code":2019,"msg":"counted","data":{"errCode":2019}})", Kind::Refused, 2019},
        {"errCode as text", 200, "", R"({"code":0,"data":{"errCode":"2011"}})", Kind::Refused, 2011},
        {"code without errCode", 200, "", R"({"code":7,"data":{}})", Kind::Refused, 0},
        {"errCode beyond an int", 200, "", R"({"code":1,"data":{"errCode":4294969305}})", Kind::Refused, 0},
        {"errCode below an int", 200, "", R"({"code":1,"data":{"errCode":-4294965287}})", Kind::Refused, 0},
        {"errCode beyond 64 bits", 200, "", R"({"code":1,"data":{"errCode":18446744073709549607}})",
         Kind::Refused, 0},
        {"errCode as text beyond an int", 200, "", R"({"code":1,"data":{"errCode":"4294969305"}})",
         Kind::Refused, 0},
        {"login replaced", 401, "HTTP 401", R"({"code":2010,"data":{"errCode":2010}})", Kind::Refused, 2010},
        {"malformed", 400, "HTTP 400", R"({"code":2009,"data":{"errCode":2009}})", Kind::Refused, 2009},
        {"no connection", 0, "Couldn't connect to server", "", Kind::Unanswered, 0},
        {"time-out", 0, "Timeout was reached", "", Kind::Unanswered, 0},
        {"server failed", 500, "HTTP 500", R"({"code":1,"data":{"errCode":2009}})", Kind::Unanswered, 0},
        {"some web page", 404, "HTTP 404", "<html>not found</html>", Kind::Unreadable, 0},
        {"not ours", 200, "", R"({"hello":"world","data":[1]})", Kind::Unreadable, 0},
        {"empty", 200, "", "", Kind::Unreadable, 0},
    };
    for (const auto& c : cases) {
        engine::HttpResult request;
        request.status = c.status;
        request.error = c.error;
        request.body = c.body;
        const ReplyOutcome outcome = readOutcome(request);
        EXPECT_EQ(outcome.kind, c.kind) << c.what;
        EXPECT_EQ(outcome.errCode, c.errCode) << c.what;
    }
}

}  // namespace
}  // namespace game
