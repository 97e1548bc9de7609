/*
 * Checks which origins a `CorsPolicy` accepts and what it does to replies. `parse` turns a
 * comma-separated list into a policy or an error; the policy then either answers a preflight
 * itself through `preflight` or adds headers to a route's reply through `admit`. The tests call
 * these directly and read the headers back with `header`, so no server runs.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "server/http/Cors.h"

namespace server {
namespace {

// Returns the first header with exactly this name, compared with case. The "(none)" text keeps a
// missing header apart from one that is present but empty.
std::string header(const HttpReply& reply, const std::string& name) {
    for (const auto& [n, v] : reply.headers) {
        if (n == name) return v;
    }
    return "(none)";
}

TEST(CorsPolicy, ReadsAListOfOriginsAndRefusesAnythingElse) {
    // An entry must be a bare origin: http or https, a lower-case host and an optional numeric
    // port, with no slash or path after it. An empty list is valid and allows nobody, but an empty
    // entry after a comma is an error.
    const std::pair<const char*, bool> cases[] = {
        {"", true},
        {"http://127.0.0.1:8000", true},
        {"https://play.example.com,http://localhost:5173", true},
        {"http://[::1]:8000", true},
        {"*", false},
        {"https://play.example.com/", false},
        {"https://play.example.com/game.html", false},
        {"https://Play.example.com", false},
        {"ftp://play.example.com", false},
        {"https://play.example.com:", false},
        {"https://play.example.com:80a", false},
        {"https://play.example.com,", false},
        {"https://", false},
        {"http://[::1", false},
    };
    for (const auto& [list, valid] : cases)
        EXPECT_EQ(CorsPolicy::parse(list).ok(), valid) << list;
    EXPECT_NE(CorsPolicy::parse("*").error().find("\"*\""), std::string::npos);
}

TEST(CorsPolicy, AnswersPreflightsOfListedOriginsOnly) {
    const CorsPolicy cors = CorsPolicy::parse("http://127.0.0.1:8000").value();
    auto ok = cors.preflight("OPTIONS", "http://127.0.0.1:8000", "POST");
    ASSERT_TRUE(ok);
    EXPECT_EQ(ok->status, 204);
    EXPECT_EQ(header(*ok, "Access-Control-Allow-Origin"), "http://127.0.0.1:8000");
    EXPECT_NE(header(*ok, "Access-Control-Allow-Headers").find("Authorization"), std::string::npos);
    EXPECT_EQ(header(*ok, "Vary"), "Origin");

    // The port differs by one, which makes it another origin. The policy still answers, with 403
    // and no allow header, so the request doesn't go on to the routes.
    auto other = cors.preflight("OPTIONS", "http://127.0.0.1:8001", "POST");
    ASSERT_TRUE(other);
    EXPECT_EQ(other->status, 403);
    EXPECT_EQ(header(*other, "Access-Control-Allow-Origin"), "(none)");
    EXPECT_NE(other->body.find("\"code\""), std::string::npos);

    // Not preflights: the routes answer them.
    EXPECT_FALSE(cors.preflight("GET", "http://127.0.0.1:8000", ""));
    // An empty string here means the request had no such header: first no Origin, then no
    // requested method.
    EXPECT_FALSE(cors.preflight("OPTIONS", "", "POST"));
    EXPECT_FALSE(cors.preflight("OPTIONS", "http://127.0.0.1:8000", ""));
}

TEST(CorsPolicy, AdmitsReadingOnlyForListedOrigins) {
    const CorsPolicy cors = CorsPolicy::parse("http://127.0.0.1:8000").value();
    HttpReply listed;
    cors.admit(listed, "http://127.0.0.1:8000");
    EXPECT_EQ(header(listed, "Access-Control-Allow-Origin"), "http://127.0.0.1:8000");
    HttpReply unlisted;
    cors.admit(unlisted, "http://evil.example");
    EXPECT_EQ(header(unlisted, "Access-Control-Allow-Origin"), "(none)");
    // `Vary` is needed on the refused reply too: without it a cache could give a reply stored for
    // one origin to another.
    EXPECT_EQ(header(unlisted, "Vary"), "Origin");

    // By default nothing is added, and no origin is allowed.
    const CorsPolicy none;
    // With no origins configured, replies don't even get `Vary`, yet a preflight is still answered
    // with 403.
    HttpReply plain;
    none.admit(plain, "http://127.0.0.1:8000");
    EXPECT_TRUE(plain.headers.empty());
    EXPECT_EQ(none.preflight("OPTIONS", "http://127.0.0.1:8000", "GET")->status, 403);
}

}  // namespace
}  // namespace server
