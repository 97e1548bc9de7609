#pragma once

#include <cstdint>
#include <vector>

namespace spritegen {

struct Rgba {
    std::uint8_t r = 0, g = 0, b = 0, a = 0;
    bool operator==(const Rgba&) const = default;
};

// Row-major RGBA pixels, top row first.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<Rgba> pixels;

    Image() = default;
    Image(int w, int h) : width(w), height(h), pixels(static_cast<std::size_t>(w) * h) {}
    Rgba& at(int x, int y) { return pixels[static_cast<std::size_t>(y) * width + x]; }
    const Rgba& at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

// Copies `from` into `to` with its top-left corner at (x, y); pixels outside `to` are dropped.
void blit(const Image& from, Image& to, int x, int y);

// Every pixel becomes a factor x factor block (nearest filtering).
Image upscale(const Image& from, int factor);

}  // namespace spritegen
