#include <gtest/gtest.h>

#include <algorithm>

#include "server/http/RequestLog.h"

namespace server {
namespace {

// Lines wait for their loop to run what it has ready and then go out, control characters
// escaped; what is left when the log goes is written then.
TEST(RequestLog, WritesALoopsLinesAfterItsTurnAndTheRestAtTheEnd) {
    boost::asio::io_context loop(1);
    std::string beforeTurn, afterTurn, atEnd;
    {
        Metrics metrics("/test", {"/openapi/player/role"});
        RequestLog log(loop, metrics);
        const auto start = RequestLog::Clock::now();
        testing::internal::CaptureStderr();
        log.add("GET", "/test/openapi/player/role", 200, start);
        log.add("POST", "/test/x\nrequest method=GET", 404, start);
        beforeTurn = testing::internal::GetCapturedStderr();
        testing::internal::CaptureStderr();
        loop.run();
        afterTurn = testing::internal::GetCapturedStderr();
        testing::internal::CaptureStderr();
        log.add("GET", "/test/openapi/health", 503, start);  // the loop has stopped
    }
    atEnd = testing::internal::GetCapturedStderr();

    EXPECT_EQ(beforeTurn, "");
    EXPECT_NE(afterTurn.find("request method=GET path=/test/openapi/player/role status=200 ms="),
              std::string::npos)
        << afterTurn;
    EXPECT_NE(afterTurn.find("request method=POST path=/test/x%0Arequest method=GET status=404 ms="),
              std::string::npos)
        << afterTurn;
    EXPECT_EQ(std::count(afterTurn.begin(), afterTurn.end(), '\n'), 2);
    EXPECT_NE(atEnd.find("request method=GET path=/test/openapi/health status=503 ms="), std::string::npos)
        << atEnd;
}

}  // namespace
}  // namespace server
