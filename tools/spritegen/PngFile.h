#pragma once

#include <filesystem>

#include "tools/spritegen/Image.h"

namespace spritegen {

// Writes 8-bit RGBA PNG; throws std::runtime_error naming the file on failure.
void writePng(const Image& image, const std::filesystem::path& file);

// Reads any PNG libpng understands as 8-bit RGBA.
Image readPng(const std::filesystem::path& file);

}  // namespace spritegen
