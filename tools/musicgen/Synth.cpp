/*
 * Renders a score by adding each note into one circular buffer, mixing in the echo and scaling the
 * result to 16 bits. Positions wrap at the buffer's end, so tails and echoes land on the loop's
 * start. Pitched waves go through an oscillator and an envelope, drums through fixed shapes, and
 * both through the low-pass filter. One noise generator serves the notes in list order, so
 * reordering them changes the noise that each drum gets.
 */
#include "tools/musicgen/Synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace musicgen {
namespace {

constexpr double kTau = 2.0 * std::numbers::pi;

// Deterministic white noise in [-1, 1], so every build writes the same bytes.
class Noise {
public:
    double next() {
        state_ = state_ * 1664525u + 1013904223u;
        // The upper 24 bits divided by 2^23 give 0 to just below 2, which is then shifted down by
        // 1.
        return static_cast<double>(state_ >> 8) / static_cast<double>(1u << 23) - 1.0;
    }

private:
    std::uint32_t state_ = 22222u;
};

// The phase counts whole cycles, so only its fraction matters.
double oscillator(Wave wave, double phase) {
    const double t = phase - std::floor(phase);
    switch (wave) {
        case Wave::square:
            return t < 0.5 ? 1.0 : -1.0;
        case Wave::saw:
            return 2.0 * t - 1.0;
        case Wave::triangle:
            return t < 0.5 ? 4.0 * t - 1.0 : 3.0 - 4.0 * t;
        default:
            return std::sin(kTau * t);
    }
}

double envelope(const Instrument& in, double t, double held) {
    const auto attackDecay = [&](double u) {
        // An attack or decay of 0 fails its comparison, so neither division runs with a zero
        // divisor.
        if (u < in.attack) return u / in.attack;
        const double d = u - in.attack;
        return d < in.decay ? 1.0 - (1.0 - in.sustain) * d / in.decay : in.sustain;
    };
    if (t < held) return attackDecay(t);
    if (in.release <= 0.0) return 0.0;
    // The release fades from the level reached when the note ended, so a note shorter than its
    // attack does not jump to full level first.
    return attackDecay(held) * std::max(0.0, 1.0 - (t - held) / in.release);
}

// Drums ignore pitch and length: a fixed shape over a short time.
double drum(Wave wave, double t, Noise& noise) {
    switch (wave) {
        case Wave::kick: {
            // The integral of 45 + 110 * exp(-18t), a pitch that starts at 155 Hz and falls
            // towards 45 Hz.
            const double sweep = 45.0 * t + (110.0 / 18.0) * (1.0 - std::exp(-18.0 * t));
            return std::sin(kTau * sweep) * std::exp(-7.0 * t);
        }
        case Wave::snare:
            return (0.7 * noise.next() + 0.4 * std::sin(kTau * 185.0 * t)) * std::exp(-16.0 * t);
        case Wave::hat:
            return noise.next() * std::exp(-55.0 * t);
        default:
            return noise.next() * std::exp(-5.0 * t);
    }
}

bool isDrum(Wave wave) {
    return wave == Wave::kick || wave == Wave::snare || wave == Wave::hat || wave == Wave::noise;
}

void addNote(const Score& score, const Note& note, int sampleRate, std::vector<double>& mix, Noise& noise) {
    const Instrument& in = score.instruments[note.instrument];
    const double held = note.steps * samplesPerStep(score, sampleRate) / static_cast<double>(sampleRate);
    const double length = isDrum(in.wave) ? 0.8 : held + in.release;
    const auto count = static_cast<std::size_t>(length * sampleRate);
    const std::size_t start = static_cast<std::size_t>(note.step) * samplesPerStep(score, sampleRate);
    const double spread = std::pow(2.0, in.detune / 1200.0);
    double filtered = 0.0;
    for (std::size_t i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / sampleRate;
        double raw = 0.0;
        if (isDrum(in.wave)) {
            raw = drum(in.wave, t, noise);
        } else {
            raw = oscillator(in.wave, note.frequency * t);
            if (in.detune > 0.0) raw = 0.5 * (raw + oscillator(in.wave, note.frequency * spread * t));
            raw *= envelope(in, t, held);
        }
        // A coefficient of 1 passes the input unchanged and a smaller one follows it more slowly;
        // larger ones are capped at 1.
        filtered += std::min(1.0, in.cutoff) * (raw - filtered);
        mix[(start + i) % mix.size()] += in.volume * filtered;
    }
}

}  // namespace

int samplesPerStep(const Score& score, int sampleRate) {
    // Tempo 120 at 22050 Hz gives 2756.25, rounded to 2756, so that each step starts on a whole
    // sample.
    return static_cast<int>(std::lround(sampleRate * 60.0 / (score.tempo * 4.0)));
}

std::vector<std::int16_t> render(const Score& score, int sampleRate) {
    const std::size_t length = static_cast<std::size_t>(score.totalSteps) * samplesPerStep(score, sampleRate);
    std::vector<double> dry(length, 0.0);
    Noise noise;
    for (const Note& note : score.notes)
        addNote(score, note, sampleRate, dry, noise);

    std::vector<double> wet = dry;
    if (score.echoSteps > 0) {
        const std::size_t delay =
            static_cast<std::size_t>(score.echoSteps) * samplesPerStep(score, sampleRate);
        for (std::size_t i = 0; i < length; ++i) {
            // Both echoes read the dry mix, one and two delays back. Adding the length before
            // subtracting keeps the unsigned index from wrapping below zero: with length 10, delay
            // 3 and i = 1 they read 8 and 5.
            wet[i] += score.echoGain * dry[(i + length - delay % length) % length] +
                      score.echoGain * score.echoGain * dry[(i + 2 * length - (2 * delay) % length) % length];
        }
    }
    // Keeps the division below defined when the mix is silent.
    double peak = 1e-9;
    for (const double v : wet)
        peak = std::max(peak, std::abs(v));
    std::vector<std::int16_t> samples(length);
    for (std::size_t i = 0; i < length; ++i)
        samples[i] = static_cast<std::int16_t>(std::lround(wet[i] / peak * 29490.0));
    return samples;
}

}  // namespace musicgen
