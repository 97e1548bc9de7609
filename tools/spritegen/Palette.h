#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <string_view>

#include "tools/spritegen/Image.h"

namespace spritegen {

// Character -> colour. Lines read "<char> #RRGGBB[AA]" or "<char> transparent"; '#' at the start of
// a line begins a comment, anything after the colour is a free note.
using Palette = std::map<char, Rgba>;

// Parses one palette line into `palette`; throws SourceError naming file and line.
void addPaletteLine(Palette& palette, std::string_view line, const std::filesystem::path& file, int lineNo);

Palette loadPalette(const std::filesystem::path& file);

}  // namespace spritegen
