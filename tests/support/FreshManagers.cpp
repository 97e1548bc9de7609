// Linked into every test program: before each test the game's managers go back to the state of a
// fresh run, so a whole program passes in any order as it does one test per process.
#include <gtest/gtest.h>

#include "game/frame/Singleton.h"

namespace {

class FreshManagers : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override { game::resetSingletons(); }
};

const bool kInstalled = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new FreshManagers);
    return true;
}();

}  // namespace
