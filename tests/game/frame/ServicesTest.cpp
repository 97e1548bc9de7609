/*
 * Tests small helpers of the game: angles, dates, the age notice, delayed calls, music and
 * singletons. The plain functions are tested alone; delayed calls and music need a running
 * application, so those tests use ServicesTest, where frames() moves time on in steps of 1/60 s.
 */
#include <vector>

#include "engine/audio/AudioChannel.h"
#include "game/frame/AudioManager.h"
#include "game/frame/ConstStr.h"
#include "game/frame/DatetimeFunc.h"
#include "game/frame/MyTool.h"
#include "game/frame/Singleton.h"
#include "game/frame/WaitTimeManager.h"
#include "tests/game/frame/FrameFixture.h"

namespace game {
namespace {

// Counts the bytes that do not have the form 10xxxxxx, which in valid UTF-8 is one per character:
// 实 takes three bytes and counts once.
size_t codePoints(std::string_view utf8) {
    size_t n = 0;
    for (unsigned char c : utf8)
        n += (c & 0xC0) != 0x80;
    return n;
}

TEST(MyTool, PointToAngleGivesDegreesFromTheFirstPointToTheSecond) {
    struct Case {
        engine::Vec2 to;
        float degrees;
    };
    for (auto [to, degrees] : {Case{{1, 0}, 0.f}, Case{{0, 1}, 90.f}, Case{{-1, 0}, 180.f},
                               Case{{0, -1}, -90.f}, Case{{1, 1}, 45.f}}) {
        EXPECT_NEAR(MyTool::PointToAngle({0, 0}, to), degrees, 1e-4f);
    }
    // The angle is that of the difference, here (0, 3), not of the second point by itself.
    EXPECT_NEAR(MyTool::PointToAngle({2, 2}, {2, 5}), 90.f, 1e-4f);
}

TEST(DatetimeFunc, SecondsAndMillisecondsGiveTheSameLocalTime) {
    std::tm a = DatetimeFunc::UnixTimeStampToDateTime(1766448000.0);
    std::tm b = DatetimeFunc::JavaTimeStampToDateTime(1766448000000.0);
    // The results are compared with each other and not with a fixed text, because local time
    // depends on the machine's time zone.
    EXPECT_EQ(DatetimeFunc::Format(a), DatetimeFunc::Format(b));
    EXPECT_EQ(DatetimeFunc::Format(a).size(), 19u);
}

TEST(DatetimeFunc, TheShortDateHasNoLeadingZeros) {
    std::tm t{};
    // std::tm counts years from 1900 and months from 0, so month 0 prints as 1.
    t.tm_year = 2026 - 1900;
    t.tm_mon = 0;
    t.tm_mday = 3;
    EXPECT_EQ(DatetimeFunc::ShortDate(t), "2026/1/3");
    t.tm_mon = 11;
    t.tm_mday = 25;
    EXPECT_EQ(DatetimeFunc::ShortDate(t), "2026/12/25");
}

TEST(ConstStr, TheAgeNoticeIsTheFixedTextOfItsLength) {
    EXPECT_EQ(codePoints(ConstStr::limitAgeTips), 285u);
    EXPECT_NE(ConstStr::limitAgeTips.find("12"), std::string_view::npos);
    EXPECT_NE(ConstStr::limitAgeTips.find("实名"), std::string_view::npos);
}

class ServicesTest : public testing::FrameTest {};

TEST_F(ServicesTest, DelayedCallsWaitOnGameTimeAndCanBeCancelled) {
    int calls = 0;
    engine::SequenceHandle handle = WaitTimeManager::WaitTime(0.5f, [&] { ++calls; });
    world().time.timeScale = 0.f;
    // Two seconds of real time pass, but at scale 0 none of it counts towards the 0.5 s.
    frames(120);
    EXPECT_EQ(calls, 0);
    world().time.timeScale = 1.f;
    // 31 frames are about 0.517 s, one frame past the delay to absorb rounding.
    frames(31);
    EXPECT_EQ(calls, 1);

    engine::SequenceHandle second = WaitTimeManager::WaitTime(0.1f, [&] { ++calls; });
    // Cancel also clears the handle it is given, so the second call below finds nothing to cancel.
    WaitTimeManager::Cancel(second);
    EXPECT_FALSE(second);
    WaitTimeManager::Cancel(second);  // a cleared handle is ignored
    frames(30);
    EXPECT_EQ(calls, 1);
    (void)handle;
}

TEST_F(ServicesTest, TheDelayedCallHostSurvivesASceneLoad) {
    world().registerScene(0, [](engine::World&) {});
    int calls = 0;
    WaitTimeManager::WaitTime(0.2f, [&] { ++calls; });
    world().loadSceneNow(0);
    frames(20);
    EXPECT_EQ(calls, 1);
}

TEST_F(ServicesTest, MusicNeedsTheAudioManagerEntityAndAClip) {
    // There is no AudioManager entity yet, so the call has no source to play on and must simply
    // return.
    AudioManager::Instance().PlaySound("main");
    EXPECT_EQ(AudioManager::Instance().GetAudioSource(), nullptr);

    world().createEntity("AudioManager");
    engine::AudioSource* source = AudioManager::Instance().GetAudioSource();
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(source->entity().name(), "Sound");
    EXPECT_TRUE(source->loop);

    AudioManager::Instance().PlaySound("no-such-track");
    EXPECT_FALSE(engine::AudioChannel::active().isPlaying());
}

// A singleton for this test alone; 3 and the empty list are the first state a reset must bring
// back.
struct Tally : Singleton<Tally> {
    int count = 3;
    std::vector<int> seen;
};

TEST(Singleton, ResetGivesEveryInstanceItsFirstStateAtTheSameAddress) {
    Tally& tally = Tally::Instance();
    tally.count = 7;
    tally.seen = {1, 2};
    resetSingletons();
    EXPECT_EQ(&Tally::Instance(), &tally);  // references to it stay valid
    EXPECT_EQ(tally.count, 3);
    EXPECT_TRUE(tally.seen.empty());
}

}  // namespace
}  // namespace game
