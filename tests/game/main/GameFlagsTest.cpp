// The game program as a script runs it: off-screen frames, screenshots, and refused flag mixes.
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <set>
#include <string>
#include "tests/support/TestDataDir.h"

namespace {

using SurfacePtr = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;

const std::filesystem::path kDir = ::testing_support::testDataDir();

// Each test its own log: ctest runs the tests of this program side by side in one folder.
std::filesystem::path logPath() {
    return kDir / (std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + ".log");
}

int runGame(const std::string& args) {
    std::filesystem::create_directories(kDir);
    const std::string command =
        std::string("'") + GAME_BIN + "' --offline " + args + " > '" + logPath().string() + "' 2>&1";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

SurfacePtr load(const std::filesystem::path& png) {
    SurfacePtr loaded(IMG_Load(png.string().c_str()), SDL_FreeSurface);
    if (!loaded) return loaded;
    return SurfacePtr(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGBA32, 0), SDL_FreeSurface);
}

// Distinct colours on a coarse grid: a blank or single-colour frame has one.
size_t colours(const SDL_Surface& s) {
    std::set<Uint32> seen;
    for (int y = 0; y < s.h; y += 9)
        for (int x = 0; x < s.w; x += 9)
            seen.insert(
                *reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s.pixels) + y * s.pitch + x * 4));
    return seen.size();
}

TEST(GameFlagsTest, OffscreenScreenshotsShowTheLogoThenTheAdvice) {
    const auto logo = kDir / "logo.png";
    const auto advice = kDir / "advice.png";
    ASSERT_EQ(runGame("--offscreen --frames 30 --screenshot '" + logo.string() + "'"), 0);
    ASSERT_EQ(runGame("--offscreen --frames 120 --screenshot '" + advice.string() + "'"), 0);
    SurfacePtr first = load(logo);
    SurfacePtr second = load(advice);
    ASSERT_TRUE(first);
    ASSERT_TRUE(second);
    EXPECT_EQ(first->w, 1280);
    EXPECT_EQ(first->h, 720);
    EXPECT_GT(colours(*first), 5u);
    EXPECT_GT(colours(*second), 5u);
    // Fixed frame times: the logo has gone by frame 120 (1.5 s), so the pictures differ.
    size_t changed = 0;
    for (int y = 0; y < first->h; y += 7)
        for (int x = 0; x < first->w; x += 7)
            changed +=
                std::memcmp(static_cast<const Uint8*>(first->pixels) + y * first->pitch + x * 4,
                            static_cast<const Uint8*>(second->pixels) + y * second->pitch + x * 4, 4) != 0;
    EXPECT_GT(changed, 1000u);
}

TEST(GameFlagsTest, ScreenshotsEverySecondGoIntoTheFolder) {
    const auto dir = kDir / "shots";
    std::filesystem::remove_all(dir);
    ASSERT_EQ(runGame("--offscreen --frames 125 --screenshots '" + dir.string() + "'"), 0);
    EXPECT_TRUE(std::filesystem::exists(dir / "frame_00060.png"));
    EXPECT_TRUE(std::filesystem::exists(dir / "frame_00120.png"));
    EXPECT_FALSE(std::filesystem::exists(dir / "frame_00125.png"));
}

TEST(GameFlagsTest, TheWindowSizeSetsThePictureSize) {
    const auto tall = kDir / "tall.png";
    ASSERT_EQ(runGame("--offscreen --size 780x360 --frames 2 --screenshot '" + tall.string() + "'"), 0);
    SurfacePtr shot = load(tall);
    ASSERT_TRUE(shot);
    EXPECT_EQ(shot->w, 780);
    EXPECT_EQ(shot->h, 360);
}

TEST(GameFlagsTest, AScreenshotThatCannotBeWrittenFailsTheRun) {
    EXPECT_EQ(runGame("--offscreen --frames 2 --screenshot '" + (kDir / "no/such/dir/x.png").string() + "'"),
              1);
}

TEST(GameFlagsTest, FlagsThatCannotWorkTogetherAreRefused) {
    const char* cases[] = {
        "--headless --screenshot x.png --frames 3",  // headless draws no pixels
        "--headless --offscreen",
        "--offscreen --screenshot x.png",  // the last frame needs --frames
        "--frames 3 --screenshot",         // a missing value
        "--frames -1",
        "--size 800",  // sizes are WxH, 64 to 8192 a side
        "--size 800x",
        "--size 10x10",
        "--size 800x600x2",
        "--weapons 3:6",  // weapons only for a battle
        "--battle 1:1 --weapons",
        "--skill-level 4",  // a skill level only for a battle
        "--battle 1:1 --skill-level 5",
        "--battle 1:1 --skill-level 0",
        "--battle 1:1 --skill-level",
        "--menu-walk --battle 1:1",  // the walk chooses its battle in the menus
        "--menu-walk --weapons 3",
        "--start-at 700",  // a start second only for a battle
        "--battle 1:1 --start-at 840",
        "--battle 1:1 --start-at 0",
        "--battle 1:1 --start-at",
        "--sdk-realname child",  // the stand-in's outcomes are a fixed set
        "--sdk-ad",
        "--sdk-ad-auto yes",
        "--no-sdk --sdk-ad skip",  // no stand-in to answer
    };
    for (const char* args : cases)
        EXPECT_EQ(runGame(args), 2) << args;
}

std::string readLog() {
    std::ifstream in(logPath());
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

TEST(GameFlagsTest, ABadWeaponIsRefusedBeforeTheBattleNamingIt) {
    const char* cases[][2] = {
        {"3:6,99", "\"99\""},
        {"3:7", "\"3:7\""},
        {"21:6,,3", "\"\""},
        {"3;6", "\"3;6\""},
    };
    for (const auto& [weapons, named] : cases) {
        EXPECT_EQ(runGame(std::string("--headless --battle 1:1 --weapons '") + weapons + "'"), 2) << weapons;
        const std::string log = readLog();
        EXPECT_NE(log.find("--weapons"), std::string::npos) << log;
        EXPECT_NE(log.find(named), std::string::npos) << weapons << ": " << log;
    }
}

}  // namespace
