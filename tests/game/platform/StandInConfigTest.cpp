// What the stand-in for the publisher's SDK is told to answer: the settings, the flags over them, and
// the play-time rule for minors.

#include "game/platform/standin/StandInConfig.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "game/platform/standin/MinorPlayTime.h"
#include "tests/support/TestDataDir.h"

namespace game {
namespace {

class StandInConfigTest : public ::testing::Test {
protected:
    void TearDown() override { std::filesystem::remove_all(dir); }
    // The process id keeps test programs running at the same time out of each other's directory.
    // It is declared before settings, whose file path is built from it.
    const std::filesystem::path dir =
        ::testing_support::testDataDir() / ("standin_config_" + std::to_string(::getpid()));
    engine::SettingsStore settings{dir / "settings.json"};
};

// With an empty store the result is a successful start, an adult and a watched video. The second
// argument says that nobody is at the window, and it changes only the default of videoAuto here.
TEST_F(StandInConfigTest, TheDefaultsLetAPlayerPlay) {
    const StandInConfig c = readStandInConfig(settings, false);
    EXPECT_EQ(c.init, InitOutcome::Ok);
    EXPECT_EQ(c.realName, RealNameOutcome::Adult);
    EXPECT_EQ(c.video, VideoOutcome::Watch);
    EXPECT_FALSE(c.videoAuto);
    EXPECT_TRUE(readStandInConfig(settings, true).videoAuto) << "nobody watching: videos end by themselves";
}

TEST_F(StandInConfigTest, TheSettingsChooseAndTheFlagsOverrule) {
    settings.setString("sdk_init", "fail");
    settings.setString("sdk_realname", "minor");
    settings.setString("sdk_ad", "loadfail");
    settings.setString("sdk_ad_auto", "on");
    StandInConfig c = readStandInConfig(settings, false);
    EXPECT_EQ(c.init, InitOutcome::Fail);
    EXPECT_EQ(c.realName, RealNameOutcome::Minor);
    EXPECT_EQ(c.video, VideoOutcome::LoadFail);
    EXPECT_TRUE(c.videoAuto);

    StandInFlags flags;
    EXPECT_FALSE(flags.any());
    EXPECT_TRUE(flags.set("--sdk-realname", "unverified"));
    EXPECT_TRUE(flags.set("--sdk-ad", "showfail"));
    EXPECT_TRUE(flags.set("--sdk-ad-auto", "off"));
    EXPECT_TRUE(flags.set("--sdk-init", "ok"));
    // Each flag contradicts the setting read above, so every field shows that the flag wins.
    flags.applyTo(c);
    EXPECT_EQ(c.init, InitOutcome::Ok);
    EXPECT_EQ(c.realName, RealNameOutcome::Unverified);
    EXPECT_EQ(c.video, VideoOutcome::ShowFail);
    EXPECT_FALSE(c.videoAuto);
}

TEST_F(StandInConfigTest, UnknownValuesAreRefusedByFlagsAndLoggedFromSettings) {
    StandInFlags flags;
    // takes() knows the flag by name while set() judges the value, so a caller can tell a bad
    // value from a foreign flag. "WATCH" shows that case matters, and an empty value is refused
    // too.
    for (auto [flag, value] : {std::pair{"--sdk-realname", "child"},
                               {"--sdk-ad", "WATCH"},
                               {"--sdk-ad-auto", "yes"},
                               {"--sdk-init", ""}}) {
        EXPECT_TRUE(StandInFlags::takes(flag));
        EXPECT_FALSE(flags.set(flag, value)) << flag << " " << value;
    }
    // A mere prefix of the flags is not accepted as one.
    EXPECT_FALSE(StandInFlags::takes("--sdk"));
    settings.setString("sdk_realname", "child");
    engine::LogCapture log;
    // A bad setting does not stop the start: the default is used and the key is named in the log.
    EXPECT_EQ(readStandInConfig(settings, false).realName, RealNameOutcome::Adult);
    EXPECT_TRUE(log.contains("sdk_realname"));
}

TEST(MinorPlayTimeTest, OnlyFridayToSundayFromEightToNine) {
    struct Case {
        int weekday, hour, minute, second, left;
    };
    // Weekdays count from Sunday as 0, so play is on 5, 6 and 0. The hour includes its start and
    // excludes its end: 20:00:00 leaves 3600 seconds, Saturday 20:30 leaves 30 * 60 = 1800,
    // 20:59:59 leaves 1 and 21:00:00 none.
    const Case cases[] = {
        {5, 20, 0, 0, 3600}, {6, 20, 30, 0, 1800}, {0, 20, 59, 59, 1}, {0, 21, 0, 0, 0},
        {5, 19, 59, 59, 0},  {1, 20, 30, 0, 0},    {4, 20, 0, 0, 0},   {6, 12, 0, 0, 0},
    };
    for (const auto& c : cases) {
        std::tm t{};
        t.tm_wday = c.weekday;
        t.tm_hour = c.hour;
        t.tm_min = c.minute;
        t.tm_sec = c.second;
        EXPECT_EQ(minorSecondsLeft(t), c.left) << c.weekday << " " << c.hour << ":" << c.minute;
    }
}

}  // namespace
}  // namespace game
