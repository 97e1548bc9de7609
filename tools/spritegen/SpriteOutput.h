#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "tools/spritegen/Image.h"
#include "tools/spritegen/SpriteSource.h"

namespace spritegen {

// The frames side by side, left to right, in one image.
Image stripOf(const Sprite& sprite);

// The sidecar JSON for animations and nine-slice frames; none for a plain single picture.
std::optional<std::string> sidecarOf(const Sprite& sprite);

// Writes `<base>.png` and, when there is one, `<base>.json`.
void writeSprite(const Sprite& sprite, const std::filesystem::path& base);

}  // namespace spritegen
