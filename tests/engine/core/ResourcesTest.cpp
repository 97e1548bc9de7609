/*
 * Checks which asset paths are accepted and how files are found and read through an ordered list
 * of root folders. The path rules are tested on strings alone, while the fixture builds a scratch
 * tree on disk with a content root and a generated root and registers them before each test.
 */
#include "engine/core/Resources.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace engine {
namespace {

namespace fs = std::filesystem;

TEST(ResourcesPaths, OnlyRelativePathsThatStayInsideARootAreSafe) {
    struct Case {
        const char* path;
        bool safe;
    };
    // A ".." segment is refused even where the path would stay within the root, as in "Json/..",
    // while dots inside a file name are fine. Backslashes are refused as well.
    const Case cases[] = {
        {"Json/heroDB.json", true},
        {"Prefabs/Base/Logo.json", true},
        {"a/./b.json", true},
        {"file..name.json", true},
        {"", false},
        {"/etc/passwd", false},
        {"..", false},
        {"../secret", false},
        {"Json/../../secret", false},
        {"Json/..", false},
        {"Json\\heroDB.json", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Resources::isSafeAssetPath(c.path), c.safe) << "'" << c.path << "'";
}

class ResourcesRoots : public ::testing::Test {
protected:
    void SetUp() override {
        const char* base = std::getenv("HORDE_DATA_DIR");
        // The test's own name ends the path, so each test of the fixture works in a separate
        // folder.
        dir_ = fs::path(base != nullptr ? base : fs::temp_directory_path().string()) / "resources" /
               ::testing::UnitTest::GetInstance()->current_test_info()->name();
        // Clears what an interrupted earlier run may have left, since TearDown would not have run
        // then.
        fs::remove_all(dir_);
        content_ = dir_ / "tree" / "content";
        generated_ = dir_ / "tree" / "generated";
        fs::create_directories(content_ / "Json");
        fs::create_directories(generated_ / "Json");
        fs::create_directories(generated_ / "BGM");
        Resources::setRoots({content_, generated_});
    }
    void TearDown() override {
        // The roots are static state that outlives the fixture, so they are emptied before the
        // folders they name disappear.
        Resources::setRoots({});
        fs::remove_all(dir_);
    }
    static void write(const fs::path& p, const std::string& bytes) {
        std::ofstream(p, std::ios::binary) << bytes;
    }
    fs::path dir_, content_, generated_;
};

TEST_F(ResourcesRoots, TheContentTreeIsSearchedBeforeTheGeneratedOne) {
    write(content_ / "Json" / "both.json", "content");
    write(generated_ / "Json" / "both.json", "generated");
    write(generated_ / "BGM" / "only.ogg", "music");
    // This file exists one level above both roots, so the nullopt results for "../outside.txt"
    // come from refusing the path and not from a missing file.
    write(dir_ / "tree" / "outside.txt", "outside");

    EXPECT_EQ(Resources::readText("Json/both.json"), "content");
    EXPECT_EQ(Resources::locate("BGM/only.ogg"), generated_ / "BGM" / "only.ogg");
    EXPECT_EQ(Resources::locate("Json/none.json"), std::nullopt);
    EXPECT_EQ(Resources::locate("Json"), std::nullopt);  // a folder is not an asset
    EXPECT_EQ(Resources::locate("../outside.txt"), std::nullopt);
    EXPECT_EQ(Resources::readText("../outside.txt"), std::nullopt);
}

TEST_F(ResourcesRoots, FilesAreReadByteForByte) {
    // The explicit length of 16 is needed because the text contains a nul, at which a plain string
    // literal would be cut off.
    const std::string bytes("line\r\nnul\0byte\xff\n", 16);
    write(content_ / "Json" / "raw.bin", bytes);
    EXPECT_EQ(Resources::readText("Json/raw.bin"), bytes);
    auto data = Resources::readBytes("Json/raw.bin");
    ASSERT_TRUE(data);
    EXPECT_EQ(std::string(data->begin(), data->end()), bytes);
    write(content_ / "Json" / "empty.json", "");
    // An empty file reads as an empty string, which differs from the nullopt of a missing one.
    EXPECT_EQ(Resources::readText("Json/empty.json"), "");
    EXPECT_EQ(Resources::readFileText(content_ / "nothing"), std::nullopt);
}

}  // namespace
}  // namespace engine
