/*
 * Checks how messages are stored, matched and filtered, with a LogCapture alive in each test to
 * collect what Log writes meanwhile.
 */
#include "engine/core/Log.h"

#include <gtest/gtest.h>

namespace engine {

TEST(Log, FoldsLineBreaksSoEveryMessageIsOneLine) {
    LogCapture capture;
    Log::info("第一行\n第二行");
    ASSERT_EQ(capture.lines().size(), 1u);
    EXPECT_EQ(capture.lines()[0], "第一行 第二行");
}

TEST(Log, InOrderNeedsEveryFragmentEachOnALaterLine) {
    LogCapture capture;
    Log::info("step one");
    Log::info("step two");
    Log::info("step three");
    EXPECT_TRUE(capture.inOrder({"one", "two", "three"}));
    EXPECT_TRUE(capture.inOrder({"one", "three"}));
    EXPECT_FALSE(capture.inOrder({"two", "one"}));
    EXPECT_FALSE(capture.inOrder({"missing", "two"}));  // a missing first line is no order at all
    EXPECT_FALSE(capture.inOrder({"one", "missing"}));
    EXPECT_FALSE(capture.inOrder({"three", "three"}));  // one line cannot stand for two
}

TEST(Log, DropsMessagesBelowTheMinimumLevel) {
    LogCapture capture;
    Log::setMinLevel(LogLevel::Warning);
    Log::info("hidden");
    // Error ranks above the Warning threshold, so the message passes and its argument is formatted
    // in, giving "shown 1"; Info ranks below it and is dropped.
    Log::error("shown {}", 1);
    EXPECT_FALSE(capture.contains("hidden"));
    EXPECT_TRUE(capture.contains("shown 1"));
}

}  // namespace engine
