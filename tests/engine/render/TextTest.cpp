/*
 * Checks the UTF-8 helpers and the text layout against worked-out results. The UTF-8 tests run
 * tables of well-formed and malformed strings through the decoder, the counter and the two
 * trimming functions. The layout tests go through one fixture helper that empties the draw list,
 * lays the text out on the null backend and returns the size of the block, so a test can check
 * that size and then the quads left in the list. Glyphs are ten-pixel squares there, so the
 * expected sizes follow from counting characters.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/NullRenderBackend.h"
#include "engine/render/TextLayout.h"
#include "engine/render/Utf8.h"

namespace engine {
namespace {

TEST(Utf8Test, DecodesAndCountsWithMalformedBytesAsReplacements) {
    struct Case {
        std::string text;
        std::vector<char32_t> codepoints;
    };
    const Case cases[] = {
        {"ab", {U'a', U'b'}},
        {"伤害9", {U'伤', U'害', U'9'}},
        {"a\x80z", {U'a', U'\uFFFD', U'z'}},    // stray continuation byte
        {"\xE4\xBD", {U'\uFFFD', U'\uFFFD'}},   // cut inside a character
        {"\xF0\x9F\x98\x80", {U'\U0001F600'}},  // four bytes
    };
    // The vector is shared by all cases and not cleared here, so decodeUtf8 has to replace the old
    // contents, not append to them.
    std::vector<char32_t> out;
    for (const Case& c : cases) {
        decodeUtf8(c.text, out);
        EXPECT_EQ(out, c.codepoints) << c.text;
        EXPECT_EQ(utf8Length(c.text), c.codepoints.size()) << c.text;
    }
}

TEST(Utf8Test, PrefixAndDropLastNeverCutACharacter) {
    EXPECT_EQ(utf8Prefix("健康游戏", 2), "健康");
    EXPECT_EQ(utf8Prefix("ab", 5), "ab");
    EXPECT_EQ(utf8Prefix("ab", 0), "");
    struct Case {
        std::string text;
        std::string dropped;
    };
    const Case cases[] = {
        {"a你", "a"},
        {"你a", "你"},
        {"", ""},
        {"ab\x80\x80\x80\x80", "ab\x80\x80\x80"},  // each stray byte is one character
        {"a\xE4\xBD", "a\xE4"},                    // a cut character: one byte at a time
    };
    for (const Case& c : cases)
        EXPECT_EQ(utf8DropLast(c.text), c.dropped) << c.text;
}

class TextLayoutTest : public ::testing::Test {
protected:
    // The null backend's glyphs are full-width boxes of the pixel size, lines one pixel size apart.
    Vec2 draw(std::string_view text, ClipRect box, TextAlign align = TextAlign::Center, bool wrap = true) {
        // Without this a second draw in one test would add to the first one's quads, and the
        // indices and counts would be off.
        list.clear();
        TextStyle style;
        style.pixelSize = 10;
        style.align = align;
        style.wrap = wrap;
        return layout.draw(backend, list, text, box, style);
    }
    NullRenderBackend backend;
    DrawList list;
    TextLayout layout;
};

TEST_F(TextLayoutTest, WrapsChineseBetweenAnyTwoCharactersAndCentresTheBlock) {
    const Vec2 size = draw("一二三四五", {0.f, 0.f, 35.f, 100.f});
    EXPECT_EQ(size, Vec2(30.f, 20.f));  // three fit on a line, two go on the next
    ASSERT_EQ(list.quads.size(), 5u);
    EXPECT_FLOAT_EQ(list.quads[0].corner[0].x, 2.5f);                 // (35 - 30) / 2
    EXPECT_FLOAT_EQ(list.quads[3].corner[0].x, 7.5f);                 // (35 - 20) / 2
    EXPECT_GT(list.quads[0].corner[0].y, list.quads[3].corner[0].y);  // the first line is on top
    // y grows upwards, so corner[2] is on the quad's top edge: (100 + 20) / 2 = 60.
    const float top = list.quads[0].corner[2].y;
    EXPECT_NEAR(top, 60.f, 2.f);  // a 20-pixel block centred in 100
}

TEST_F(TextLayoutTest, ClosingPunctuationHangsAtTheEndOfTheLineInsteadOfStartingOne) {
    EXPECT_EQ(draw("一二三。", {0.f, 0.f, 35.f, 100.f}), Vec2(40.f, 10.f));
    // Four glyphs fit in 45 pixels, and both the percent sign and the full stop hang: one line of
    // six glyphs, 60 wide.
    EXPECT_EQ(draw("一二10%。", {0.f, 0.f, 45.f, 100.f}), Vec2(60.f, 10.f));
    EXPECT_EQ(draw("一二三四。", {0.f, 0.f, 35.f, 100.f}), Vec2(30.f, 20.f));  // the fourth still wraps
}

TEST_F(TextLayoutTest, NewlinesBreakAndAlignmentMovesEachLine) {
    const Vec2 size = draw("一\n二三", {0.f, 0.f, 100.f, 40.f}, TextAlign::Right);
    EXPECT_EQ(size, Vec2(20.f, 20.f));
    ASSERT_EQ(list.quads.size(), 3u);
    // corner[1] is the lower right one. Quad 0 ends the first line and quad 2 the second, and both
    // touch the right edge.
    EXPECT_FLOAT_EQ(list.quads[0].corner[1].x, 100.f);
    EXPECT_FLOAT_EQ(list.quads[2].corner[1].x, 100.f);
    draw("一二", {0.f, 0.f, 100.f, 40.f}, TextAlign::Left);
    EXPECT_FLOAT_EQ(list.quads[0].corner[0].x, 0.f);
}

TEST_F(TextLayoutTest, WithoutWrappingALineRunsPastTheBox) {
    const Vec2 size = draw("12345", {0.f, 0.f, 2.f, 2.f}, TextAlign::Center, false);
    EXPECT_EQ(size, Vec2(50.f, 10.f));
    // (2 - 50) / 2 = -24: a line wider than the box stays centred and sticks out equally on both
    // sides.
    EXPECT_FLOAT_EQ(list.quads[0].corner[0].x, -24.f);
}

TEST_F(TextLayoutTest, SpacesAdvanceWithoutAQuadAndEmptyTextDrawsNothing) {
    draw("a b", {0.f, 0.f, 100.f, 20.f});
    EXPECT_EQ(list.quads.size(), 2u);
    draw("", {0.f, 0.f, 100.f, 20.f});
    EXPECT_TRUE(list.quads.empty());
}

}  // namespace
}  // namespace engine
