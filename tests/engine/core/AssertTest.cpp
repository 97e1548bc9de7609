#include "engine/core/Assert.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(Assert, AFailedCheckNamesWhereAndWhatAndAborts) {
#ifdef NDEBUG
    int evaluated = 0;
    HORDE_ASSERT(++evaluated == 0);  // compiled out: not even evaluated
    EXPECT_EQ(evaluated, 0);
#else
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    int evaluated = 0;
    HORDE_ASSERT(++evaluated == 1);  // a check that holds goes on, evaluated once
    EXPECT_EQ(evaluated, 1);
    EXPECT_DEATH(HORDE_ASSERT(1 + 1 == 3), R"(AssertTest\.cpp:[0-9]+: assertion failed: 1 \+ 1 == 3)");
#endif
}

}  // namespace
}  // namespace engine
