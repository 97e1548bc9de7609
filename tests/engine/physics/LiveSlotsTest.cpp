/*
 * Checks a set of slot numbers that reports its members as an ascending list. Slots go in and out
 * through add and remove, and slots() and size() read the result, both after a batch of changes
 * and between changes. Breaking its preconditions is expected to end the process, so that part
 * runs as death tests.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/physics/LiveSlots.h"

namespace engine::physics {
namespace {

TEST(LiveSlots, ListsWhatIsLiveLowestFirstWhateverTheOrderOfChanges) {
    struct Case {
        std::vector<uint32_t> added;
        std::vector<uint32_t> removed;
        std::vector<uint32_t> live;
    };
    const std::vector<Case> cases = {
        {{}, {}, {}},
        {{5, 0, 3}, {}, {0, 3, 5}},
        // Across the bits' words, and the highest slot going last.
        {{63, 64, 200, 1, 127, 128}, {200, 1}, {63, 64, 127, 128}},
        // A pool returned whole, then a few taken again.
        {{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, {9, 8, 7, 6, 5, 4, 3, 2, 1, 0}, {}},
    };
    for (const Case& c : cases) {
        LiveSlots live;
        for (uint32_t s : c.added)
            live.add(s);
        for (uint32_t s : c.removed)
            live.remove(s);
        EXPECT_EQ(live.slots(), c.live);
        EXPECT_EQ(live.size(), c.live.size());
    }
}

TEST(LiveSlots, TheListFollowsEveryChangeAfterItWasRead) {
    LiveSlots live;
    for (uint32_t s : {4u, 70u, 9u})
        live.add(s);
    // This read comes before further changes on purpose: a list built once and then kept would
    // pass the table above but fail the next comparison.
    EXPECT_EQ(live.slots(), (std::vector<uint32_t>{4, 9, 70}));
    live.remove(9);
    live.add(2);
    EXPECT_EQ(live.slots(), (std::vector<uint32_t>{2, 4, 70}));
    live.add(9);
    EXPECT_EQ(live.slots(), (std::vector<uint32_t>{2, 4, 9, 70}));
    EXPECT_EQ(live.slots(), (std::vector<uint32_t>{2, 4, 9, 70}));  // read twice, unchanged
}

TEST(LiveSlots, AddingTwiceOrRemovingWhatIsNotLiveIsABug) {
#ifdef NDEBUG
    GTEST_SKIP() << "checks of our own invariants are compiled out of a release build";
#else
    // The threadsafe style starts the test binary afresh for a death statement instead of carrying
    // on from a plain fork.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            LiveSlots live;
            live.add(3);
            live.add(3);
        },
        "assertion failed");
    // Slot 3 is live here, so it is the absence of 4 that must trip the check, not an empty set.
    EXPECT_DEATH(
        {
            LiveSlots live;
            live.add(3);
            live.remove(4);
        },
        "assertion failed");
#endif
}

}  // namespace
}  // namespace engine::physics
