#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace musicgen {

enum class Wave { sine, square, saw, triangle, noise, kick, snare, hat };

struct Instrument {
    std::string name;
    Wave wave = Wave::sine;
    double attack = 0.01;  // seconds
    double decay = 0.1;    // seconds
    double sustain = 0.7;  // level 0..1
    double release = 0.1;  // seconds
    double volume = 0.5;
    double cutoff = 1.0;  // one-pole low-pass coefficient, 1 = open
    double detune = 0.0;  // cents of a second, detuned oscillator; 0 = none
};

// One note: `steps` long from `step` (holds included), on an instrument, at a frequency in Hz.
struct Note {
    int instrument = 0;
    int step = 0;
    int steps = 1;
    double frequency = 0.0;
};

// A parsed score: the whole loop as a list of notes on sixteenth-note steps.
struct Score {
    int tempo = 120;  // quarter notes per minute
    int totalSteps = 0;
    int echoSteps = 0;
    double echoGain = 0.0;
    std::vector<Instrument> instruments;
    std::vector<Note> notes;
};

// Parses the text score format of content/music/README.md; errors are thrown as SourceError naming
// `file` and the line.
Score parseScore(const std::string& text, const std::filesystem::path& file);

// "C4" -> 261.63 Hz; sharps '#' and flats 'b'. Returns 0 when `name` is no note.
double noteFrequency(const std::string& name);

}  // namespace musicgen
