// Build-time music synthesiser: musicgen MUSIC_DIR OUT_DIR writes every MUSIC_DIR/<name>.score
// as OUT_DIR/<name>.wav.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include "tools/musicgen/Score.h"
#include "tools/musicgen/Synth.h"
#include "tools/musicgen/WavFile.h"

namespace {

// Goes to both render and writeWav; if the two got different rates, the track would play at the
// wrong speed and pitch.
constexpr int kSampleRate = 22050;

void renderFile(const std::filesystem::path& source, const std::filesystem::path& outDir) {
    std::ifstream in(source);
    std::ostringstream text;
    // A source that cannot be opened leaves the text empty, and the parser then rejects it for
    // having no song line.
    text << in.rdbuf();
    const musicgen::Score score = musicgen::parseScore(text.str(), source);
    std::filesystem::path target = outDir / source.filename();
    musicgen::writeWav(musicgen::render(score, kSampleRate), kSampleRate, target.replace_extension(".wav"));
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: musicgen MUSIC_DIR OUT_DIR\n";
        return EXIT_FAILURE;
    }
    int broken = 0;
    std::filesystem::create_directories(argv[2]);
    for (const auto& entry : std::filesystem::directory_iterator(argv[1])) {
        if (entry.path().extension() != ".score") continue;
        // Caught per file, so a broken score is reported and the others are still rendered; the
        // count makes the exit status a failure in the end.
        try {
            renderFile(entry.path(), argv[2]);
        } catch (const std::exception& e) {
            std::cerr << e.what() << "\n";
            ++broken;
        }
    }
    return broken == 0 ? EXIT_SUCCESS : EXIT_FAILURE;
}
