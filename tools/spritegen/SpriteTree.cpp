/*
 * Finds sprite sources below a root folder, loads them by name and converts them in bulk. A name
 * is the path without its extension, so generateAll can use it both to load a source and to place
 * its output in a matching folder layout. Palettes are read on first use and then shared by all
 * sprites loaded from the same tree.
 */
#include "tools/spritegen/SpriteTree.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "tools/spritegen/SourceError.h"
#include "tools/spritegen/SpriteOutput.h"

namespace spritegen {

SpriteTree::SpriteTree(std::filesystem::path root) : root_(std::move(root)) {}

std::vector<std::string> SpriteTree::spriteNames() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root_)) {
        if (!entry.is_regular_file() || entry.path().extension() != ".spr") continue;
        std::filesystem::path relative = std::filesystem::relative(entry.path(), root_);
        names.push_back(relative.replace_extension().generic_string());
    }
    // Directory order is unspecified; sorting keeps the processing and error order the same
    // between runs.
    std::sort(names.begin(), names.end());
    return names;
}

Sprite SpriteTree::load(const std::string& name) const {
    const std::filesystem::path file = root_ / (name + ".spr");
    std::ifstream in(file);
    if (!in) throw SourceError(file, 0, "cannot open sprite source");
    std::ostringstream text;
    text << in.rdbuf();
    return parseSprite(text.str(), file,
                       [this](const std::string& p) -> const Palette& { return palette(p); });
}

// Map entries do not move when others are added, so returned references stay valid as long as the
// tree. A failed load throws before anything is inserted, so the next request tries again.
const Palette& SpriteTree::palette(const std::string& name) const {
    auto found = palettes_.find(name);
    if (found == palettes_.end())
        found = palettes_.emplace(name, loadPalette(root_ / "palettes" / (name + ".pal"))).first;
    return found->second;
}

int generateAll(const SpriteTree& tree, const std::filesystem::path& outDir, std::ostream& errors) {
    int broken = 0;
    for (const std::string& name : tree.spriteNames()) {
        // Caught per sprite so that one failure does not stop the rest. A source that fails to
        // load leaves its earlier output files untouched.
        try {
            writeSprite(tree.load(name), outDir / name);
        } catch (const std::exception& e) {
            errors << e.what() << "\n";
            ++broken;
        }
    }
    return broken;
}

}  // namespace spritegen
