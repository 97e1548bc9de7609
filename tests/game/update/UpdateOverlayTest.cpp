/*
 * Checks which files from the update folder are read in place of the packaged ones. The fixture
 * points the shared updater at a scratch folder and turns the overlay on, then `place` writes
 * files together with the local version file they are checked against. Results are read both from
 * the overlay and from the URLs that DbManager builds, and the path and the switch are
 * process-wide state.
 */
#include "game/update/UpdateOverlay.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Resources.h"
#include "game/tables/DbManager.h"
#include "game/update/Md5.h"
#include "game/update/ResourceUpdate.h"
#include "tests/support/TestDataDir.h"

namespace game::Resource {
namespace {

namespace fs = std::filesystem;

class UpdateOverlayTest : public ::testing::Test {
protected:
    void SetUp() override {
        fs::remove_all(folder);
        ResourceUpdate::Instance().localPath = folder.string();
        engine::Resources::setRoots({HORDE_CONTENT_DIR});
        UpdateOverlay::enabled = true;
    }
    void TearDown() override {
        // The flag outlives the fixture. Left on, it would make the test of the default value
        // below fail whenever that test ran later in the same process.
        UpdateOverlay::enabled = false;
        fs::remove_all(folder);
    }
    // An updated file, listed in the local version file with `listedText`'s digest and length.
    void place(const std::string& name, const std::string& text, const std::string& listedText) {
        fs::create_directories((folder / name).parent_path());
        std::ofstream(folder / name, std::ios::binary) << text;
        // The entry describes `listedText`, so passing a different `text` yields a file that fails
        // its check. The list gathers over calls and is written out whole each time.
        list[name] = {md5Hex(listedText), static_cast<int64_t>(listedText.size())};
        std::ofstream(folder / "VerFile", std::ios::binary) << formatVerFile(list);
    }

    const fs::path folder = testing_support::testDataDir() / ("overlay_" + std::to_string(::getpid()));
    VerTable list;
};

TEST_F(UpdateOverlayTest, ATableOrWaveFileThatPassesItsCheckReplacesThePackagedOne) {
    place("Json/heroDB.json", "[]", "[]");
    place("Json/levelM2.json", "[{}]", "[{}]");
    // Both texts have 3 bytes, so the length matches and the digest alone gives the file away.
    place("Json/mapDB.json", "[1]", "[2]");       // not the listed digest
    place("Json/propDB.json", "[1]", "[1, 2]");   // not the listed length
    place("Prefabs/Base/Logo.json", "{}", "{}");  // not a table
    place("Json/readme.txt", "x", "x");

    EXPECT_EQ(UpdateOverlay::updatedFile("Json/heroDB.json"), folder / "Json/heroDB.json");
    EXPECT_EQ(UpdateOverlay::updatedFile("Json/levelM2.json"), folder / "Json/levelM2.json");
    // The last two names were never placed: skillDB.json has no updated copy, and
    // "Json/../VerFile" leads to a file that does exist in the folder but is still not handed out.
    for (const char* packaged : {"Json/mapDB.json", "Json/propDB.json", "Prefabs/Base/Logo.json",
                                 "Json/readme.txt", "Json/skillDB.json", "Json/../VerFile"}) {
        EXPECT_EQ(UpdateOverlay::updatedFile(packaged), std::nullopt) << packaged;
    }

    const std::string updated = "file://" + fs::absolute(folder / "Json/heroDB.json").string();
    EXPECT_EQ(DbManager::Instance().getUrl("Json/heroDB.json"), updated);
    EXPECT_EQ(DbManager::Instance().getUrl("Json/mapDB.json"),
              "file://" + fs::absolute(fs::path(HORDE_CONTENT_DIR) / "Json/mapDB.json").string());

    // The switch is read on each lookup, so the same valid file stops being used at once.
    UpdateOverlay::enabled = false;
    EXPECT_EQ(UpdateOverlay::updatedFile("Json/heroDB.json"), std::nullopt);
    EXPECT_NE(DbManager::Instance().getUrl("Json/heroDB.json"), updated);
}

// SetUp has removed the folder and nothing is placed, so neither the list nor the file is there.
TEST_F(UpdateOverlayTest, WithoutALocalVersionFileThePackagedFilesAreRead) {
    EXPECT_EQ(UpdateOverlay::updatedFile("Json/heroDB.json"), std::nullopt);
}

// A plain test without the fixture, since its SetUp would turn the flag on.
TEST(UpdateOverlayDefault, IsOffUnlessTheBuildEnablesIt) {
    EXPECT_FALSE(UpdateOverlay::enabled);
}

}  // namespace
}  // namespace game::Resource
