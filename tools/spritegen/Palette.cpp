/*
 * Turns palette text into a map from character to colour. loadPalette filters out blank and
 * comment lines and hands the rest to addPaletteLine, which can also be called directly for a
 * single line and adds to whatever the map already holds. Every rejected line ends in a
 * SourceError carrying the caller's file and line number.
 */
#include "tools/spritegen/Palette.h"

#include <fstream>
#include <sstream>

#include "tools/spritegen/SourceError.h"

namespace spritegen {
namespace {

bool parseHexColour(const std::string& text, Rgba& out) {
    if (text.size() != 7 && text.size() != 9) return false;
    if (text[0] != '#') return false;
    // Alpha starts at 255, so the six-digit form is opaque: "#FF8000" fills three values and gives
    // 255, 128, 0, 255.
    unsigned value[4] = {0, 0, 0, 255};
    for (std::size_t i = 0; i * 2 + 1 < text.size(); ++i) {
        const std::string byte = text.substr(1 + i * 2, 2);
        // stoul would accept a sign or leading blank, so the digits are checked first.
        if (byte.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos) return false;
        value[i] = static_cast<unsigned>(std::stoul(byte, nullptr, 16));
    }
    out = Rgba{static_cast<std::uint8_t>(value[0]), static_cast<std::uint8_t>(value[1]),
               static_cast<std::uint8_t>(value[2]), static_cast<std::uint8_t>(value[3])};
    return true;
}

}  // namespace

void addPaletteLine(Palette& palette, std::string_view line, const std::filesystem::path& file, int lineNo) {
    std::istringstream in{std::string(line)};
    std::string key, colour;
    in >> key >> colour;
    if (key.size() != 1)
        throw SourceError(file, lineNo, "palette key must be one character, got '" + key + "'");
    Rgba rgba;
    if (colour == "transparent") {
        rgba = Rgba{};
    } else if (!parseHexColour(colour, rgba)) {
        throw SourceError(file, lineNo,
                          "colour must be #RRGGBB, #RRGGBBAA or transparent, got '" + colour + "'");
    }
    // A repeated key replaces the earlier colour.
    palette[key[0]] = rgba;
}

Palette loadPalette(const std::filesystem::path& file) {
    std::ifstream in(file);
    if (!in) throw SourceError(file, 0, "cannot open palette");
    Palette palette;
    std::string line;
    for (int lineNo = 1; std::getline(in, line); ++lineNo) {
        if (line.empty() || line[0] == '#' || line.find_first_not_of(" \t\r") == std::string::npos) continue;
        addPaletteLine(palette, line, file, lineNo);
    }
    return palette;
}

}  // namespace spritegen
