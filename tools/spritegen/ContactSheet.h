#pragma once

#include <string>
#include <vector>

#include "tools/spritegen/Image.h"
#include "tools/spritegen/SpriteTree.h"

namespace spritegen {

// The named sprites' strips enlarged by `zoom`, packed in rows on a dark checked backdrop, so the
// art can be judged together at a glance.
Image contactSheet(const SpriteTree& tree, const std::vector<std::string>& names, int zoom, int sheetWidth);

}  // namespace spritegen
