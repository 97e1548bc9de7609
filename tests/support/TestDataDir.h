#pragma once

#include <cstdlib>
#include <filesystem>

namespace testing_support {

// This test program's scratch folder: HORDE_TEST_DATA_DIR from the environment when set (ctest gives
// the whole-program run its own, so that it never shares files with the one-test runs beside it),
// else the program's folder in the build tree.
inline std::filesystem::path testDataDir() {
    const char* dir = std::getenv("HORDE_TEST_DATA_DIR");
    return dir != nullptr && *dir != '\0' ? std::filesystem::path(dir)
                                          : std::filesystem::path(HORDE_TEST_DATA_DIR);
}

}  // namespace testing_support
