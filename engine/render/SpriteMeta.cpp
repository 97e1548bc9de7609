/*
 * Reads a picture's size straight from the PNG header without decoding pixels, then lets an
 * optional JSON sidecar refine it with frame layout, speed and borders. The size must be set
 * before the sidecar is applied, because the sidecar's defaults and limits derive from it.
 */
#include "engine/render/SpriteMeta.h"

#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"

namespace engine {
namespace {

// The caller must ensure that four bytes exist from `at`; there is no bounds check here.
uint32_t bigEndian32(const std::vector<uint8_t>& b, size_t at) {
    return (uint32_t{b[at]} << 24) | (uint32_t{b[at + 1]} << 16) | (uint32_t{b[at + 2]} << 8) |
           uint32_t{b[at + 3]};
}

}  // namespace

bool applySidecar(std::string_view jsonText, SpriteMeta& meta) {
    // With exceptions turned off, a syntax error yields a discarded value, and the function
    // returns before touching `meta`.
    auto doc = nlohmann::json::parse(jsonText, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) return false;
    auto number = [&](const nlohmann::json& obj, const char* key, int fallback) {
        auto it = obj.find(key);
        return it != obj.end() && it->is_number() ? it->get<int>() : fallback;
    };
    // At least 1, since the next line divides by it: a 64-texel-wide strip of 4 frames defaults to
    // 16 texels each.
    meta.frames = std::max(1, number(doc, "frames", 1));
    meta.frameWidth = number(doc, "frameWidth", meta.width / meta.frames);
    meta.frameHeight = number(doc, "frameHeight", meta.height);
    if (auto fps = doc.find("fps"); fps != doc.end() && fps->is_number()) meta.fps = fps->get<float>();
    if (auto border = doc.find("border"); border != doc.end() && border->is_object()) {
        const char* keys[4] = {"left", "top", "right", "bottom"};
        for (int i = 0; i < 4; ++i)
            meta.border[i] = std::max(0, number(*border, keys[i], 0));
    }
    // A strip that claims more than the picture holds is read as one frame.
    if (meta.frameWidth <= 0 || meta.frameWidth * meta.frames > meta.width ||
        meta.frameHeight > meta.height) {
        // For example, 5 frames of 16 need 80 texels and don't fit in 64. Borders and fps read
        // above are kept.
        meta.frames = 1;
        meta.frameWidth = meta.width;
        meta.frameHeight = meta.height;
    }
    return true;
}

std::optional<SpriteMeta> readSpriteMeta(std::string_view assetPath) {
    auto bytes = Resources::readBytes(std::string(assetPath) + ".png");
    static constexpr uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    // 24 bytes cover the 8-byte signature, the first chunk's length and type, and the width and
    // height at offsets 16 and 20.
    if (!bytes || bytes->size() < 24 || !std::equal(kSignature, kSignature + 8, bytes->begin()))
        return std::nullopt;
    SpriteMeta meta;
    meta.width = static_cast<int>(bigEndian32(*bytes, 16));
    meta.height = static_cast<int>(bigEndian32(*bytes, 20));
    // Without a usable sidecar the whole picture is a single frame.
    meta.frameWidth = meta.width;
    meta.frameHeight = meta.height;
    if (auto sidecar = Resources::readText(std::string(assetPath) + ".json")) {
        if (!applySidecar(*sidecar, meta)) Log::warn("图片说明文件格式错误, 已忽略: {}.json", assetPath);
    }
    return meta;
}

}  // namespace engine
