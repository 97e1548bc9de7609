/*
 * Turns the text of a score into one flat list of notes for the whole loop. Each line is cut at
 * its comment and dispatched by its first word, except that an open pattern takes every line until
 * its end. Track lines add notes counted from the pattern's start, and a song line copies them out
 * at the running total of steps. Names are looked up at once, so an instrument must stand before
 * its tracks and a pattern before the song that plays it. The first error throws and ends the
 * parse.
 */
#include "tools/musicgen/Score.h"

#include <cmath>
#include <map>
#include <optional>
#include <sstream>

#include "tools/spritegen/SourceError.h"

namespace musicgen {
namespace {

using spritegen::SourceError;

// A pattern's notes relative to its own start.
struct Pattern {
    int steps = 0;
    std::vector<Note> notes;
};

const std::map<std::string, Wave> kWaves = {
    {"sine", Wave::sine},   {"square", Wave::square}, {"saw", Wave::saw},     {"triangle", Wave::triangle},
    {"noise", Wave::noise}, {"kick", Wave::kick},     {"snare", Wave::snare}, {"hat", Wave::hat},
};

// '#' starts a comment at the start of a line or after a blank; inside a token it is a sharp ("F#3").
std::size_t commentStart(const std::string& line) {
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (line[i] == '#' && (i == 0 || line[i - 1] == ' ' || line[i - 1] == '\t')) return i;
    }
    return line.size();
}

// Holds the state of one parse and never resets it, so a parser serves one text only.
class ScoreParser {
public:
    explicit ScoreParser(const std::filesystem::path& file) : file_(file) {}

    Score parse(const std::string& text) {
        std::istringstream in(text);
        std::string line;
        for (lineNo_ = 1; std::getline(in, line); ++lineNo_) {
            line.erase(commentStart(line));
            std::istringstream words(line);
            std::string keyword;
            if (words >> keyword) readLine(keyword, words);
        }
        if (current_) fail("pattern '" + currentName_ + "' has no 'end'");
        // A stored pattern has at least one step, so a total of zero means that no song line
        // placed one.
        if (score_.totalSteps == 0) fail("no 'song' line with at least one pattern");
        return score_;
    }

private:
    [[noreturn]] void fail(const std::string& message) const { throw SourceError(file_, lineNo_, message); }

    void readLine(const std::string& keyword, std::istringstream& words) {
        // While a pattern is open, a word other than "end" is looked up as an instrument, even if
        // it is a keyword elsewhere.
        if (current_) {
            keyword == "end" ? endPattern() : readTrack(keyword, words);
        } else if (keyword == "tempo") {
            if (!(words >> score_.tempo) || score_.tempo < 20 || score_.tempo > 300)
                fail("tempo must be 20 to 300");
        } else if (keyword == "echo") {
            if (!(words >> score_.echoSteps >> score_.echoGain) || score_.echoSteps < 1 ||
                score_.echoGain < 0 || score_.echoGain >= 1)
                fail("echo needs a step count of at least 1 and a gain from 0 to below 1");
        } else if (keyword == "instrument") {
            readInstrument(words);
        } else if (keyword == "pattern") {
            if (!(words >> currentName_) || patterns_.contains(currentName_))
                fail("pattern needs a new name");
            // Step counts and open notes belong to one pattern; left over, they would shift the
            // next pattern's notes and point at notes it does not have.
            current_ = Pattern{};
            trackSteps_.clear();
            openNote_.clear();
        } else if (keyword == "song") {
            readSong(words);
        } else {
            fail("unknown keyword '" + keyword + "'");
        }
    }

    void readInstrument(std::istringstream& words) {
        Instrument instrument;
        if (!(words >> instrument.name) || instrumentIndex_.contains(instrument.name))
            fail("instrument needs a new name");
        // Each key points at a field of the local instrument, so the loop below writes through the
        // map and fields without a setting keep their defaults.
        std::map<std::string, double*> numbers = {
            {"attack", &instrument.attack},   {"decay", &instrument.decay},
            {"sustain", &instrument.sustain}, {"release", &instrument.release},
            {"volume", &instrument.volume},   {"cutoff", &instrument.cutoff},
            {"detune", &instrument.detune},
        };
        std::string setting;
        while (words >> setting) {
            const auto eq = setting.find('=');
            const std::string key = setting.substr(0, eq);
            // A setting without '=' gets an empty value, which neither the wave lookup nor the
            // number parse accepts.
            const std::string value = eq == std::string::npos ? "" : setting.substr(eq + 1);
            if (key == "wave") {
                const auto wave = kWaves.find(value);
                if (wave == kWaves.end()) fail("unknown wave '" + value + "'");
                instrument.wave = wave->second;
            } else if (const auto number = numbers.find(key); number != numbers.end()) {
                std::istringstream parsed(value);
                if (!(parsed >> *number->second) || *number->second < 0)
                    fail("'" + key + "' needs a number >= 0");
            } else {
                fail("unknown instrument setting '" + setting + "'");
            }
        }
        instrumentIndex_[instrument.name] = static_cast<int>(score_.instruments.size());
        score_.instruments.push_back(instrument);
    }

    // Steps: a note name ("C4", "F#3") or "x" starts a note, "-" holds the one before, "." rests; "|"
    // only helps the eye.
    void readTrack(const std::string& track, std::istringstream& words) {
        const auto found = instrumentIndex_.find(track);
        if (found == instrumentIndex_.end()) fail("unknown instrument '" + track + "'");
        // A reference into the map, so the count carries over to a further line of the same track:
        // two lines of 8 steps make a track of 16.
        int& step = trackSteps_[track];
        // A hold may continue a note from the track's previous line.
        auto& open = openNote_[track];
        std::string token;
        while (words >> token) {
            if (token == "|") continue;
            if (token == "-") {
                // With no open note, at the start or after a rest, a hold is silent but still
                // takes up its step.
                if (open) ++current_->notes[*open].steps;
            } else if (token == ".") {
                open.reset();
            } else {
                const double frequency = token == "x" ? 440.0 : noteFrequency(token);
                if (frequency == 0.0) fail("'" + token + "' is no note, rest '.', hold '-' or hit 'x'");
                current_->notes.push_back(Note{found->second, step, 1, frequency});
                // An index stays valid when the notes vector grows, where a pointer might not.
                open = current_->notes.size() - 1;
            }
            ++step;
        }
    }

    void endPattern() {
        // -1 means no track seen yet, so a pattern without tracks also fails the check after the
        // loop.
        int steps = -1;
        for (const auto& [track, count] : trackSteps_) {
            if (steps >= 0 && count != steps)
                fail("tracks of pattern '" + currentName_ + "' differ in length (" + track + " has " +
                     std::to_string(count) + " steps, others " + std::to_string(steps) + ")");
            steps = count;
        }
        if (steps <= 0) fail("pattern '" + currentName_ + "' has no steps");
        current_->steps = steps;
        patterns_[currentName_] = *current_;
        current_.reset();
    }

    void readSong(std::istringstream& words) {
        std::string name;
        while (words >> name) {
            const auto pattern = patterns_.find(name);
            if (pattern == patterns_.end()) fail("unknown pattern '" + name + "'");
            // Taken by value because the stored pattern may be played again: with 16 steps placed
            // so far, its note at step 4 lands on step 20.
            for (Note note : pattern->second.notes) {
                note.step += score_.totalSteps;
                score_.notes.push_back(note);
            }
            score_.totalSteps += pattern->second.steps;
        }
    }

    // Only a reference, so the path must outlive the parser.
    const std::filesystem::path& file_;
    int lineNo_ = 0;
    Score score_;
    std::map<std::string, int> instrumentIndex_;
    std::map<std::string, Pattern> patterns_;
    // Set from a pattern line to its end line; whether it holds a value decides how readLine takes
    // a line.
    std::optional<Pattern> current_;
    std::string currentName_;
    std::map<std::string, int> trackSteps_;
    // For each track, the index in current_->notes of the note a hold would lengthen; empty after
    // a rest.
    std::map<std::string, std::optional<std::size_t>> openNote_;
};

}  // namespace

double noteFrequency(const std::string& name) {
    static const std::map<char, int> kSemitone = {{'C', 0}, {'D', 2}, {'E', 4}, {'F', 5},
                                                  {'G', 7}, {'A', 9}, {'B', 11}};
    if (name.size() < 2 || !kSemitone.contains(name[0])) return 0.0;
    int semitone = kSemitone.at(name[0]);
    std::size_t pos = 1;
    if (name[pos] == '#' || name[pos] == 'b') semitone += name[pos++] == '#' ? 1 : -1;
    if (pos + 1 != name.size() || name[pos] < '0' || name[pos] > '8') return 0.0;
    // C4 is 60 and A4 is 69. For "F#3", F is 5 and the sharp makes it 6, so (3 + 1) * 12 + 6 = 54,
    // which is 15 semitones below A4 and about 185 Hz.
    const int midi = (name[pos] - '0' + 1) * 12 + semitone;
    return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

Score parseScore(const std::string& text, const std::filesystem::path& file) {
    return ScoreParser(file).parse(text);
}

}  // namespace musicgen
