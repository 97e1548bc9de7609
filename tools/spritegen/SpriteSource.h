#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "tools/spritegen/Image.h"
#include "tools/spritegen/Palette.h"

namespace spritegen {

// Border insets of a nine-slice frame, in output pixels.
struct NineSlice {
    int left = 0, top = 0, right = 0, bottom = 0;
};

// One parsed sprite source: its frames (all the same size) in output pixels and what goes in the sidecar.
struct Sprite {
    std::vector<Image> frames;
    int fps = 0;
    std::optional<NineSlice> nineSlice;
};

// Finds a shared palette by name ("horde" -> palettes/horde.pal).
using PaletteLookup = std::function<const Palette&(const std::string& name)>;

// Parses the text of a sprite source (format in content/art/README.md). `file` names it in errors,
// which are thrown as SourceError with the offending line.
Sprite parseSprite(const std::string& text, const std::filesystem::path& file, const PaletteLookup& palettes);

}  // namespace spritegen
