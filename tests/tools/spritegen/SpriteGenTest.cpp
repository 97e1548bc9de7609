/*
 * Tests the sprite generator from source text to output: the parsed sprite becomes one strip of
 * pixels, with a JSON sidecar in the cases that have several frames or nine-slice borders. Named
 * palettes come from a callback, so the tests replace palette files with a fixed table in memory.
 * The good cases compare size, pixels and sidecar text exactly. The bad cases must throw a
 * SourceError whose message begins with the sprite's file and line.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tools/spritegen/SourceError.h"
#include "tools/spritegen/SpriteOutput.h"
#include "tools/spritegen/SpriteSource.h"

namespace spritegen {
namespace {

const Rgba kClear{0, 0, 0, 0};
const Rgba kRed{255, 0, 0, 255};
// Alpha 128 is the 80 at the end of the inline colour #0000ff80.
const Rgba kBlue{0, 0, 255, 128};

// Returns a reference, so the palette is static and outlives the call. Another name throws an
// error that names the palette file; the unknown_palette case expects the parser to report it at
// the sprite's own line instead.
const Palette& sharedPalette(const std::string& name) {
    static const Palette primaries = {{'.', kClear}, {'r', kRed}};
    if (name != "primaries") throw SourceError("palettes/" + name + ".pal", 0, "cannot open palette");
    return primaries;
}

Sprite parse(const std::string& text) {
    return parseSprite(text, "art/test.spr", sharedPalette);
}

std::vector<Rgba> pixelsOf(const Image& image) {
    return image.pixels;
}

TEST(SpriteGen, PixelMapBecomesTheExpectedPixels) {
    struct Case {
        const char* name;
        std::string source;
        int width, height;
        std::vector<Rgba> pixels;  // of the strip, row-major
        const char* sidecar;       // nullptr: none
    };
    // In scaled_nine_slice the 2 by 1 map doubles to 4 by 2, and the border of 1 doubles to 2 with
    // it. In frames_side_by_side two frames of 2 by 1 make a strip 4 wide, while the sidecar still
    // gives the size of one frame.
    const Case cases[] = {
        {"shared_palette_and_inline_colour",
         "palette primaries\ncolor b #0000ff80\nframe\nr.b\n.rr\n",
         3,
         2,
         {kRed, kClear, kBlue, kClear, kRed, kRed},
         nullptr},
        {"frames_side_by_side",
         "# two frames\npalette primaries\nfps 6\nframe\nr.\nframe\n.r\n",
         4,
         1,
         {kRed, kClear, kClear, kRed},
         "{\n  \"frameWidth\": 2,\n  \"frameHeight\": 1,\n  \"frames\": 2,\n  \"fps\": 6\n}\n"},
        {"scaled_nine_slice",
         "palette primaries\nscale 2\nnineslice 1 0 0 0\nframe\nr.\n",
         4,
         2,
         {kRed, kRed, kClear, kClear, kRed, kRed, kClear, kClear},
         "{\n  \"border\": {\n    \"left\": 2,\n    \"top\": 0,\n    \"right\": 0,\n    \"bottom\": 0\n  "
         "}\n}\n"},
        {"blank_lines_between_rows", "palette primaries\nframe\n\nr\n\nr\n", 1, 2, {kRed, kRed}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Sprite sprite = parse(c.source);
        const Image strip = stripOf(sprite);
        EXPECT_EQ(strip.width, c.width);
        EXPECT_EQ(strip.height, c.height);
        EXPECT_EQ(pixelsOf(strip), c.pixels);
        const auto sidecar = sidecarOf(sprite);
        if (c.sidecar) {
            ASSERT_TRUE(sidecar.has_value());
            EXPECT_EQ(*sidecar, c.sidecar);
        } else {
            // The message is evaluated when the check fails, which is when the sidecar has a
            // value, so the dereference is valid.
            EXPECT_FALSE(sidecar.has_value()) << *sidecar;
        }
    }
}

TEST(SpriteGen, BrokenMapIsRejectedNamingFileAndLine) {
    struct Case {
        const char* name;
        std::string source;
        const char* message;
    };
    const Case cases[] = {
        {"unknown_character", "palette primaries\nframe\nrr\nrx\n",
         "art/test.spr:4: character 'x' is not in the palette"},
        {"short_row", "palette primaries\nframe\nrr\nr\n",
         "art/test.spr:4: row is 1 pixels wide, expected 2"},
        {"frames_differ", "palette primaries\nfps 2\nframe\nr\nframe\nr\nr\n",
         "art/test.spr:5: frame is 2 rows tall, expected 1"},
        {"frames_without_fps", "palette primaries\nframe\nr\nframe\nr\n",
         "art/test.spr:4: several frames need"},
        {"unknown_palette", "palette pastel\nframe\nr\n",
         "art/test.spr:1: palette 'pastel' cannot be loaded"},
        {"bad_colour", "color q #12345\nframe\nq\n", "art/test.spr:1: colour must be"},
        {"unknown_keyword", "palette primaries\nsize 3\nframe\nr\n",
         "art/test.spr:2: unknown keyword 'size'"},
        {"borders_too_wide", "palette primaries\nnineslice 1 0 1 0\nframe\nrr\n",
         "art/test.spr:2: nine-slice borders leave no middle"},
        {"no_rows", "palette primaries\n", "art/test.spr:1: no 'frame'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            parse(c.source);
            ADD_FAILURE() << "accepted";
        } catch (const SourceError& e) {
            EXPECT_EQ(std::string(e.what()).rfind(c.message, 0), 0u) << e.what();
        }
    }
}

}  // namespace
}  // namespace spritegen
