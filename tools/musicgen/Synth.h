#pragma once

#include <cstdint>
#include <vector>

#include "tools/musicgen/Score.h"

namespace musicgen {

// Samples per sixteenth-note step at the score's tempo.
int samplesPerStep(const Score& score, int sampleRate);

// Renders the whole loop, mono, normalised to 90 % of full scale. Sound that rings past the end (release
// tails, echoes) is wrapped onto the start, so the last sample leads into the first as any two neighbours
// do and the track loops without a click.
std::vector<std::int16_t> render(const Score& score, int sampleRate);

}  // namespace musicgen
