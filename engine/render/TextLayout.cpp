/*
 * Lays text out in two passes: the first decodes it and splits it into lines by summing glyph
 * advances, the second places each line and adds its quads to the draw list. The height of the
 * block must be known before the first line can be placed, which is why the passes are separate.
 * The code point and line buffers are members, reused by later calls.
 */
#include "engine/render/TextLayout.h"

#include <algorithm>
#include <iterator>

#include "engine/render/RenderBackend.h"
#include "engine/render/Utf8.h"

namespace engine {
namespace {

// Closing punctuation never starts a line: it hangs past the box's edge after the character it
// closes, as Chinese typesetting has it.
bool closesLine(char32_t cp) {
    static constexpr char32_t kClosing[] = {U'。', U'，', U'、', U'！', U'？', U'；', U'：',
                                            U'）', U'」', U'』', U'》', U'…',  U'%',  U'.',
                                            U',',  U'!',  U'?',  U')',  U';',  U':'};
    return std::find(std::begin(kClosing), std::end(kClosing), cp) != std::end(kClosing);
}

}  // namespace

Vec2 TextLayout::draw(RenderBackend& backend, DrawList& list, std::string_view text, ClipRect box,
                      const TextStyle& style) {
    const int size = std::max(1, style.pixelSize);
    decodeUtf8(text, codepoints_);
    lines_.clear();
    // There is always one line, so empty text still returns the height of one line.
    lines_.push_back({});
    const float boxWidth = box.x1 - box.x0;
    for (size_t i = 0; i < codepoints_.size(); ++i) {
        const char32_t cp = codepoints_[i];
        if (cp == U'\n') {
            // The newline belongs to neither line; a trailing one leaves an empty line that still
            // counts in the height.
            lines_.push_back({i + 1, 0, 0});
            continue;
        }
        const int advance = backend.glyph(cp, size).advance;
        Line& line = lines_.back();
        // A line takes at least one character, so a glyph wider than the box can't cause endless
        // empty lines. With a box of 100 and advances of 30, three fit at 90 and the fourth, at
        // 120, starts a new line.
        if (style.wrap && line.count > 0 && static_cast<float>(line.width + advance) > boxWidth &&
            !closesLine(cp)) {
            lines_.push_back({i, 0, 0});
        }
        // Fetched again through back(), because the push above may have moved the lines and left
        // `line` dangling.
        lines_.back().count++;
        lines_.back().width += advance;
    }

    const FontMetrics fm = backend.fontMetrics(size);
    const float lineSkip = static_cast<float>(std::max(fm.lineSkip, 1));
    const float blockHeight = lineSkip * static_cast<float>(lines_.size());
    // Y runs upwards, so the block starts half its height above the middle: two lines of 30 in a
    // box from 0 to 100 start at 80.
    float top = (box.y0 + box.y1) * 0.5f + blockHeight * 0.5f;
    int widest = 0;
    for (const Line& line : lines_) {
        widest = std::max(widest, line.width);
        float pen = box.x0;
        // A line wider than the box sticks out equally on both sides, so text can be centred on a
        // tiny box.
        if (style.align == TextAlign::Center) pen = (box.x0 + box.x1 - static_cast<float>(line.width)) * 0.5f;
        if (style.align == TextAlign::Right) pen = box.x1 - static_cast<float>(line.width);
        const float baseline = top - static_cast<float>(fm.ascent);
        for (size_t k = 0; k < line.count; ++k) {
            const Glyph& g = backend.glyph(codepoints_[line.first + k], size);
            // Glyphs without a bitmap, such as spaces, add no quad but still move the pen.
            if (g.width > 0 && g.height > 0) {
                const Vec2 p0{pen + static_cast<float>(g.left),
                              baseline + static_cast<float>(g.top - g.height)};
                const Vec2 p1{p0.x + static_cast<float>(g.width), p0.y + static_cast<float>(g.height)};
                const Vec2 t1 = g.origin + g.texel;
                list.addRect(g.page, p0, p1, g.origin, t1, style.color, style.clip);
            }
            pen += static_cast<float>(g.advance);
        }
        top -= lineSkip;
    }
    return {static_cast<float>(widest), blockHeight};
}

}  // namespace engine
