#pragma once

#include <filesystem>
#include <string>

#include <gtest/gtest.h>
#include "tests/support/TestDataDir.h"

namespace testing_support {

// A content folder of its own holding a copy of the tables ("Json/") of `from`, under this test
// program's data folder, one per test and case, so that tests running side by side never share files.
inline std::filesystem::path freshJsonCopy(const std::filesystem::path& from, const std::string& caseName) {
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    std::filesystem::path to = ::testing_support::testDataDir() / test->test_suite_name() / test->name();
    to /= caseName;
    std::filesystem::remove_all(to);
    std::filesystem::create_directories(to);
    std::filesystem::copy(from / "Json", to / "Json", std::filesystem::copy_options::recursive);
    return to;
}

}  // namespace testing_support
