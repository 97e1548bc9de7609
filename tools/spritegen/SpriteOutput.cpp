/*
 * Writes one sprite to disk as a PNG strip plus an optional JSON sidecar. writeSprite drives the
 * other two functions: stripOf lays the frames out, and sidecarOf records what a reader needs to
 * cut them apart again or stretch the picture.
 */
#include "tools/spritegen/SpriteOutput.h"

#include <fstream>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "tools/spritegen/PngFile.h"

namespace spritegen {

Image stripOf(const Sprite& sprite) {
    // Needs at least one frame, and takes the first one's size for all: three 16x8 frames give a
    // 48x8 strip, with frame 2 starting at x = 32.
    const Image& first = sprite.frames.front();
    Image strip(first.width * static_cast<int>(sprite.frames.size()), first.height);
    for (std::size_t i = 0; i < sprite.frames.size(); ++i)
        blit(sprite.frames[i], strip, static_cast<int>(i) * first.width, 0);
    return strip;
}

std::optional<std::string> sidecarOf(const Sprite& sprite) {
    nlohmann::ordered_json doc = nlohmann::ordered_json::object();
    // A single frame gets no animation fields, even if its fps is set.
    if (sprite.frames.size() > 1) {
        doc["frameWidth"] = sprite.frames.front().width;
        doc["frameHeight"] = sprite.frames.front().height;
        doc["frames"] = sprite.frames.size();
        doc["fps"] = sprite.fps;
    }
    if (sprite.nineSlice) {
        const NineSlice& n = *sprite.nineSlice;
        doc["border"] = {{"left", n.left}, {"top", n.top}, {"right", n.right}, {"bottom", n.bottom}};
    }
    if (doc.empty()) return std::nullopt;
    return doc.dump(2) + "\n";
}

void writeSprite(const Sprite& sprite, const std::filesystem::path& base) {
    std::filesystem::create_directories(base.parent_path());
    std::filesystem::path png = base;
    writePng(stripOf(sprite), png.replace_extension(".png"));
    std::filesystem::path json = base;
    json.replace_extension(".json");
    const auto sidecar = sidecarOf(sprite);
    if (!sidecar) {
        // Clears a sidecar left by an earlier run, when the sprite still had frames or borders to
        // describe.
        std::filesystem::remove(json);
        return;
    }
    std::ofstream out(json);
    out << *sidecar;
    if (!out) throw std::runtime_error(json.string() + ": cannot write sidecar");
}

}  // namespace spritegen
