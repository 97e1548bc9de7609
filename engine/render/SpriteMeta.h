#pragma once

#include <optional>
#include <string_view>

namespace engine {

// What the art pipeline says about a picture: its size from the PNG header and, from the JSON
// sidecar beside it, the animation strip layout and the nine-slice border.
struct SpriteMeta {
    int width = 0;
    int height = 0;
    int frames = 1;
    int frameWidth = 0;
    int frameHeight = 0;
    float fps = 0.f;
    int border[4] = {0, 0, 0, 0};  // left, top, right, bottom, in texels
    bool sliced() const { return border[0] + border[1] + border[2] + border[3] > 0; }
};

// Reads "<assetPath>.png" and "<assetPath>.json" through Resources; nullopt (logged once by the
// caller) when the picture is missing or not a PNG. A broken sidecar is logged and ignored.
std::optional<SpriteMeta> readSpriteMeta(std::string_view assetPath);

// Fills the strip and border fields from sidecar JSON text; false when the text is not valid.
bool applySidecar(std::string_view jsonText, SpriteMeta& meta);

}  // namespace engine
