/*
 * Feeds request counts and durations straight into a Metrics object, with no server running, and
 * compares the text it renders with the expected Prometheus lines. Known routes get series of
 * their own by status, while the remaining paths share the route "other". The second case checks
 * how label values are escaped.
 */
#include <gtest/gtest.h>

#include <string>

#include "server/http/Metrics.h"

namespace server {
namespace {

// The newline pins the end of the line, so an expected count of 1 is not satisfied by 10.
bool has(const std::string& page, const std::string& line) {
    return page.find(line + "\n") != std::string::npos;
}

TEST(Metrics, CountsEachRouteByStatusWithItsLatencyAndEverythingElseAsOther) {
    // Routes are registered without the prefix but counted with it, and the page shows them
    // without it.
    Metrics metrics("/test", {"/openapi/player/role", "/health"});
    metrics.countRequest("/test/openapi/player/role", 200, 0.0004);
    metrics.countRequest("/test/openapi/player/role", 200, 0.003);
    metrics.countRequest("/test/openapi/player/role", 401, 0.02);
    metrics.countRequest("/test/health", 503, 3.0);  // beyond the last bucket
    for (const char* made : {"/test/x", "/test/y", "/openapi/player/role"})
        metrics.countRequest(made, 404, 0.0001);  // paths no route has, and one without the prefix
    std::string page;
    metrics.render(page);
    // Buckets are cumulative: of 0.0004, 0.003 and 0.02 seconds, one is within 0.0005, two within
    // 0.005 and three within 0.025. The 3.0 seconds of /health pass 2.5 and so appear only under
    // +Inf.
    const char* expected[] = {
        R"(gameserver_requests_total{route="/openapi/player/role",status="200"} 2)",
        R"(gameserver_requests_total{route="/openapi/player/role",status="401"} 1)",
        R"(gameserver_requests_total{route="/health",status="503"} 1)",
        R"(gameserver_requests_total{route="other",status="404"} 3)",
        R"(gameserver_request_duration_seconds_bucket{route="/openapi/player/role",le="0.0005"} 1)",
        R"(gameserver_request_duration_seconds_bucket{route="/openapi/player/role",le="0.005"} 2)",
        R"(gameserver_request_duration_seconds_bucket{route="/openapi/player/role",le="0.025"} 3)",
        R"(gameserver_request_duration_seconds_bucket{route="/openapi/player/role",le="+Inf"} 3)",
        R"(gameserver_request_duration_seconds_count{route="/openapi/player/role"} 3)",
        R"(gameserver_request_duration_seconds_bucket{route="/health",le="2.5"} 0)",
        R"(gameserver_request_duration_seconds_bucket{route="/health",le="+Inf"} 1)",
        R"(gameserver_request_duration_seconds_sum{route="/health"} 3)",
        "# TYPE gameserver_requests_total counter",
        "# TYPE gameserver_request_duration_seconds histogram",
    };
    for (const char* line : expected)
        EXPECT_TRUE(has(page, line)) << line << "\n" << page;
    // Unknown paths must not become labels, or callers could make the page grow without limit.
    EXPECT_EQ(page.find("/test/x"), std::string::npos);
    EXPECT_EQ(page.find(R"(status="200"} 0)"), std::string::npos) << "no series for what never happened";
}

TEST(Metrics, ALabelValueKeepsToItsQuotes) {
    EXPECT_EQ(Metrics::labelValue("battle"), "battle");
    // Quote, backslash and newline each become two characters; a raw quote would end the value and
    // a raw newline the whole line.
    EXPECT_EQ(Metrics::labelValue("a\"b\\c\nd"), "a\\\"b\\\\c\\nd");
}

}  // namespace
}  // namespace server
