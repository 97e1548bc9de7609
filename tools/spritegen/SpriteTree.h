#pragma once

#include <filesystem>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "tools/spritegen/Palette.h"
#include "tools/spritegen/SpriteSource.h"

namespace spritegen {

// The art sources: `<root>/palettes/*.pal` and every `<root>/**/*.spr`, the latter named by their
// path relative to the root without the extension ("Sprite2D/Hero_Spr/1").
class SpriteTree {
public:
    explicit SpriteTree(std::filesystem::path root);

    std::vector<std::string> spriteNames() const;
    Sprite load(const std::string& name) const;

private:
    const Palette& palette(const std::string& name) const;

    std::filesystem::path root_;
    mutable std::map<std::string, Palette> palettes_;
};

// Parses every source and writes it under `outDir`; reports each broken source on `errors` and goes
// on with the rest. Returns the number of broken sources.
int generateAll(const SpriteTree& tree, const std::filesystem::path& outDir, std::ostream& errors);

}  // namespace spritegen
