/*
 * Tests the music generator from score text to WAV file: parsing, rendering to 16-bit samples,
 * writing the file and turning note names into frequencies. One small score serves both the loop
 * test and the file test. The loop test is about the join, where playback goes from the last
 * sample back to the first. Scores with mistakes must throw a SourceError whose text begins with
 * the file name and line.
 */
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/TestDataDir.h"
#include "tools/musicgen/Score.h"
#include "tools/musicgen/Synth.h"
#include "tools/musicgen/WavFile.h"
#include "tools/spritegen/SourceError.h"

namespace musicgen {
namespace {

constexpr int kRate = 22050;

// The last note of the second pattern is held into the loop's end and rings on with its release and the
// echo, so a renderer that cut the tails would jump at the join.
const char* const kScore = R"(tempo 120
echo 3 0.4
instrument pad wave=sine attack=0.01 sustain=0.8 release=0.5 volume=0.6
instrument kick wave=kick
pattern a   # eight steps
pad  A3 - - - | . . C#4 -
kick x . . . | x . . .
end
pattern b
pad  . . . . | E4 - - -
end
song a b a b
)";

// The subtraction is done in int, so even the step from -32768 to 32767 fits. Fewer than two
// samples give 0.
int maxStep(const std::vector<std::int16_t>& s) {
    int biggest = 0;
    for (std::size_t i = 1; i < s.size(); ++i)
        biggest = std::max(biggest, std::abs(s[i] - s[i - 1]));
    return biggest;
}

TEST(MusicGen, LoopHasTheScoresLengthAndJoinsSmoothly) {
    const Score score = parseScore(kScore, "test.score");
    ASSERT_EQ(score.totalSteps, 32);
    // 120 quarter notes a minute: a sixteenth is 1/8 s.
    ASSERT_EQ(samplesPerStep(score, kRate), 2756);
    const std::vector<std::int16_t> samples = render(score, kRate);
    // A step is 22050 / 8 = 2756.25 samples, cut to 2756, so four patterns of eight steps give
    // 88192. The ringing tails must not lengthen the loop.
    ASSERT_EQ(samples.size(), 32u * 2756u);

    // The last 200 samples followed by the first 200, in the order a looping player gives them;
    // the length checked above makes both ranges valid.
    std::vector<std::int16_t> joined(samples.end() - 200, samples.end());
    joined.insert(joined.end(), samples.begin(), samples.begin() + 200);
    const int seam = std::abs(samples.back() - samples.front());
    EXPECT_LE(seam, maxStep(samples)) << "the join jumps more than any two neighbours";
    // Something must sound across the join, or a smooth seam would prove nothing.
    EXPECT_GT(*std::max_element(joined.begin(), joined.end()), 3000);
}

TEST(MusicGen, WavFileCarriesEverySample) {
    const std::vector<std::int16_t> samples = render(parseScore(kScore, "test.score"), kRate);
    const std::filesystem::path file = ::testing_support::testDataDir() / "loop.wav";
    std::filesystem::create_directories(file.parent_path());
    writeWav(samples, kRate, file);
    std::ifstream in(file, std::ios::binary);
    const std::vector<unsigned char> bytes{std::istreambuf_iterator<char>(in), {}};
    // Fatal, because the checks below index into the bytes and rely on the full header being
    // there.
    ASSERT_EQ(bytes.size(), 44 + samples.size() * 2);
    // Reads four bytes with the lowest first: 0x22, 0x56, 0, 0 give 0x5622, which is 22050. The
    // top byte is made unsigned before the shift so that it cannot reach an int's sign bit.
    const auto u32 = [&](std::size_t at) {
        return bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 |
               static_cast<unsigned>(bytes[at + 3]) << 24;
    };
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 4), "RIFF");
    EXPECT_EQ(u32(24), static_cast<unsigned>(kRate));
    EXPECT_EQ(bytes[34], 16);  // bits per sample
    EXPECT_EQ(u32(40), samples.size() * 2);
    EXPECT_EQ(static_cast<std::int16_t>(bytes[44] | bytes[45] << 8), samples.front());
}

TEST(MusicGen, BrokenScoreIsRejectedNamingFileAndLine) {
    struct Case {
        const char* name;
        const char* score;
        const char* message;
    };
    const Case cases[] = {
        {"tracks_differ", "instrument a\ninstrument b\npattern p\na C4 C4\nb C4\nend\nsong p\n",
         "s.score:6: tracks of pattern 'p' differ"},
        {"bad_note", "instrument a\npattern p\na H4\nend\n", "s.score:3: 'H4' is no note"},
        {"unknown_instrument", "pattern p\nb C4\nend\n", "s.score:2: unknown instrument 'b'"},
        {"unknown_pattern", "instrument a\nsong x\n", "s.score:2: unknown pattern 'x'"},
        {"unknown_wave", "instrument a wave=organ\n", "s.score:1: unknown wave 'organ'"},
        {"no_song", "instrument a\n", "s.score:2: no 'song' line"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            parseScore(c.score, "s.score");
            ADD_FAILURE() << "accepted";
        } catch (const spritegen::SourceError& e) {
            EXPECT_EQ(std::string(e.what()).rfind(c.message, 0), 0u) << e.what();
        }
    }
}

TEST(MusicGen, NoteNamesGiveEqualTemperedPitches) {
    EXPECT_DOUBLE_EQ(noteFrequency("A4"), 440.0);
    EXPECT_NEAR(noteFrequency("C4"), 261.63, 0.01);
    EXPECT_DOUBLE_EQ(noteFrequency("C#4"), noteFrequency("Db4"));
    EXPECT_DOUBLE_EQ(noteFrequency("A3"), 220.0);
    // Text that is no note gives 0 instead of an exception: here a missing octave, then an octave
    // of two digits.
    EXPECT_EQ(noteFrequency("A"), 0.0);
    EXPECT_EQ(noteFrequency("A10"), 0.0);
}

}  // namespace
}  // namespace musicgen
