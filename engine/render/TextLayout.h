#pragma once

#include <string_view>
#include <vector>

#include "engine/render/DrawList.h"

namespace engine {

class RenderBackend;

enum class TextAlign { Left, Center, Right };

struct TextStyle {
    int pixelSize = 36;
    Rgba color;
    TextAlign align = TextAlign::Center;
    bool wrap = true;
    int clip = -1;
};

// Lays UTF-8 text out in a box (output pixels, y up), centred vertically, wrapping at the box width
// between any two characters (Chinese has no spaces), and adds one quad per visible glyph.
// Returns the laid-out block's size.
class TextLayout {
public:
    Vec2 draw(RenderBackend& backend, DrawList& list, std::string_view text, ClipRect box,
              const TextStyle& style);

private:
    struct Line {
        size_t first = 0;
        size_t count = 0;
        int width = 0;
    };
    std::vector<char32_t> codepoints_;
    std::vector<Line> lines_;
};

}  // namespace engine
