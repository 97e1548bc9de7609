/*
 * Tests writing a folder's version file, which lists the files below the folder with their MD5 and
 * size. The fixture builds a small folder on disk, and the expected text is worked out with the
 * game's own MD5 function. A file name that would break the format must make the write fail and
 * leave no VerFile.
 */
#include "tools/verfile/FolderVersion.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "game/update/Md5.h"
#include "tests/support/TestDataDir.h"

namespace verfile {
namespace {

namespace fs = std::filesystem;

class FolderVersionTest : public ::testing::Test {
protected:
    void SetUp() override { fs::remove_all(folder); }
    void TearDown() override { fs::remove_all(folder); }
    void put(const std::string& name, const std::string& text) {
        fs::create_directories((folder / name).parent_path());
        std::ofstream(folder / name, std::ios::binary) << text;
    }
    // The process id keeps test processes that run at the same time out of each other's folders,
    // which SetUp and TearDown delete.
    const fs::path folder = testing_support::testDataDir() / ("verfile_" + std::to_string(::getpid()));
};

TEST_F(FolderVersionTest, ListsEveryFileBelowTheFolderButTheUpdatesOwn) {
    put("Json/heroDB.json", "[1]");
    put("Json/empty.json", "");
    put("地图/图.json", "图");
    put("VerFile", "old|list|1\n");
    put("VerFile.temp", "x");
    put("Json/a.json.download", "x");
    auto written = writeFolderVersion(folder);
    ASSERT_TRUE(written) << written.error();
    EXPECT_EQ(written.value(), 3u);
    std::ifstream in(folder / "VerFile", std::ios::binary);
    const std::string text(std::istreambuf_iterator<char>(in), {});
    using game::Resource::md5Hex;
    // The last field counts bytes, not characters: 图 is one character but three bytes in UTF-8.
    // The lines are in path order, whatever order the files were made in.
    EXPECT_EQ(text, "Json/empty.json|" + md5Hex("") + "|0\n" + "Json/heroDB.json|" + md5Hex("[1]") + "|3\n" +
                        "地图/图.json|" + md5Hex("图") + "|3\n");
    EXPECT_FALSE(fs::exists(folder / "VerFile.temp.temp"));
}

TEST_F(FolderVersionTest, RefusesANameAVersionFileCannotHoldAndAMissingFolder) {
    // The bar separates the fields of a line, so a name that holds one would be read as two
    // fields.
    put("a|b.json", "[1]");
    auto written = writeFolderVersion(folder);
    ASSERT_FALSE(written);
    EXPECT_NE(written.error().find("a|b.json"), std::string::npos);
    EXPECT_FALSE(fs::exists(folder / "VerFile"));
    EXPECT_FALSE(writeFolderVersion(folder / "missing"));
}

}  // namespace
}  // namespace verfile
