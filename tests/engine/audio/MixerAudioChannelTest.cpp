/*
 * Plays generated WAV files through a MixerAudioChannel and checks the state it reports after each
 * play and pause. The fixture picks the silent driver, makes a directory for the running test and
 * opens the channel, and each test asserts that the channel exists before using it. wav() writes a
 * clip into that directory and returns the path for an AudioClip.
 */
#include "engine/audio/sdl/MixerAudioChannel.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include "tests/support/TestDataDir.h"

namespace engine {
namespace {

// The channel on SDL's silent "dummy" sound driver, with short WAV files of our own.
class MixerAudioChannelTest : public ::testing::Test {
protected:
    MixerAudioChannelTest() {
        // SDL looks at this variable when its audio starts up, so it has to be set before open().
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        std::filesystem::create_directories(dir_);
        channel_ = MixerAudioChannel::open();
    }

    // Half a second of 16-bit mono silence at 22050 Hz.
    std::string wav(const std::string& name) {
        const std::string path = (dir_ / (name + ".wav")).string();
        std::ofstream out(path, std::ios::binary);
        const std::uint32_t rate = 22050, samples = rate / 2, bytes = samples * 2;
        auto u32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
        auto u16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
        out.write("RIFF", 4);
        // The RIFF size leaves out its own first 8 bytes: 36 bytes of header plus 11025 samples of
        // 2 bytes give 22086.
        u32(36 + bytes);
        out.write("WAVEfmt ", 8);
        u32(16);
        u16(1);
        u16(1);
        u32(rate);
        u32(rate * 2);
        u16(2);
        u16(16);
        out.write("data", 4);
        u32(bytes);
        const std::string silence(bytes, '\0');
        out.write(silence.data(), static_cast<std::streamsize>(silence.size()));
        return path;
    }

    // Named after the running test, so the two tests can both write main.wav without sharing a
    // file.
    std::filesystem::path dir_ =
        ::testing_support::testDataDir() / ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::unique_ptr<MixerAudioChannel> channel_;
};

TEST_F(MixerAudioChannelTest, PlaysLoopsPausesAndSwitchesClips) {
    ASSERT_TRUE(channel_);
    const AudioClip main{"BGM/main", wav("main")};
    const AudioClip map1{"BGM/map1", wav("map1")};
    channel_->play(main, true);
    EXPECT_TRUE(channel_->isPlaying());
    EXPECT_EQ(channel_->currentClip(), "BGM/main");
    channel_->pause();
    EXPECT_FALSE(channel_->isPlaying());
    channel_->play(main, true);  // from the start again
    EXPECT_TRUE(channel_->isPlaying());
    channel_->play(map1, true);
    EXPECT_TRUE(channel_->isPlaying());
    EXPECT_EQ(channel_->currentClip(), "BGM/map1");
}

TEST_F(MixerAudioChannelTest, AnUnreadableFileStopsTheMusicWithoutFailing) {
    ASSERT_TRUE(channel_);
    channel_->play({"BGM/main", wav("main")}, true);
    const std::string broken = (dir_ / "broken.wav").string();
    std::ofstream(broken) << "not a sound";
    channel_->play({"BGM/broken", broken}, true);
    EXPECT_FALSE(channel_->isPlaying());
    EXPECT_EQ(channel_->currentClip(), "");
    // With no clip left, pausing must not upset the channel: the next readable clip has to play
    // again.
    channel_->pause();
    channel_->play({"BGM/main", wav("main")}, true);
    EXPECT_TRUE(channel_->isPlaying());
}

}  // namespace
}  // namespace engine
