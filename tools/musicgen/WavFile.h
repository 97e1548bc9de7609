#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

namespace musicgen {

// Mono 16-bit PCM RIFF/WAVE; throws std::runtime_error naming the file on failure.
void writeWav(const std::vector<std::int16_t>& samples, int sampleRate, const std::filesystem::path& file);

}  // namespace musicgen
