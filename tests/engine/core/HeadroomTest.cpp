/*
 * Checks that vectors take twice the room asked for when they must grow, and keep their storage
 * otherwise.
 */
#include "engine/core/Headroom.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace engine {
namespace {

TEST(HeadroomTest, AGrowingBufferTakesTwiceItsNewPeak) {
    std::vector<uint32_t> v;
    resizeWithHeadroom(v, 100);
    EXPECT_EQ(v.size(), 100u);
    EXPECT_GE(v.capacity(), 200u);
    // Up to the room taken, later peaks reuse the same storage.
    const uint32_t* storage = v.data();
    resizeWithHeadroom(v, 199);
    // 200 is the edge: it just fills the room taken for the first 100, so the data must not move.
    assignWithHeadroom(v, 200, 7u);
    EXPECT_EQ(v.data(), storage);
    EXPECT_EQ(v.size(), 200u);
    EXPECT_EQ(v.back(), 7u);
}

TEST(HeadroomTest, ShrinkingKeepsTheStorageAndTheData) {
    std::vector<uint32_t> v{1, 2, 3, 4};
    const size_t capacity = v.capacity();
    resizeWithHeadroom(v, 2);
    EXPECT_EQ(v.capacity(), capacity);
    EXPECT_EQ(v, (std::vector<uint32_t>{1, 2}));
    // Reserving asks for room without changing the length: space for at least 20, still two
    // elements.
    reserveWithHeadroom(v, 10);
    EXPECT_GE(v.capacity(), 20u);
    EXPECT_EQ(v, (std::vector<uint32_t>{1, 2}));
}

}  // namespace
}  // namespace engine
