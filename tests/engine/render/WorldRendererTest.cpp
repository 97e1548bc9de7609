/*
 * Checks the order, place, colour and texture page of the quads that sprites, masks and world text
 * leave in the draw list, and how that list is cut into batches. A renderer test builds entities
 * through the shared fixture, calls frame() and reads the drawn quads; a changed component shows
 * after the next frame(). The sorting tests give each sprite its own red value, so a quad can be
 * traced back to its sprite. Positions are in output pixels: ten pixels make a world unit, and the
 * view's centre is at (500, 280).
 */
#include "engine/render/WorldRenderer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <tuple>
#include <vector>

#include "engine/render/DrawList.h"
#include "engine/render/SortingLayers.h"
#include "tests/engine/render/RenderFixture.h"

namespace engine::render_testing {
namespace {

class WorldRendererTest : public RenderTest {
protected:
    // Sprites refer to this picture by name, so it has to exist before a test's first frame. At 8
    // texels per unit it covers 2.5 x 1.25 world units.
    WorldRendererTest() { picture("Sprite2D/box", 20, 10); }
};

TEST_F(WorldRendererTest, SortsByLayerThenOrderThenSceneOrder) {
    struct Case {
        const char* layer;
        int order;
    };
    // Scene order is the table's order; the red channel tells the quads apart.
    const Case cases[] = {{"Monster", 0}, {"Default", 5}, {"Default", -1},
                          {"Hero", 0},    {"Monster", 0}, {"NoSuchLayer", 0}};
    for (int i = 0; i < 6; ++i) {
        Sprite& s = sprite("s" + std::to_string(i), "Sprite2D/box");
        s.sortingLayer = cases[i].layer;
        s.sortingOrder = cases[i].order;
        s.color = {static_cast<float>(i) / 10.f, 0.f, 0.f};
    }
    frame();
    // An unknown layer sorts as Default.
    const int expected[] = {2, 5, 1, 0, 4, 3};
    ASSERT_EQ(drawn().quads.size(), 6u);
    // The expected red goes through toRgba as well: 0.1 * 255 = 25.5 is no whole byte, so both
    // sides must round alike.
    for (int k = 0; k < 6; ++k)
        EXPECT_EQ(drawn().quads[k].color.r, toRgba({expected[k] / 10.f, 0.f, 0.f}).r) << "position " << k;
}

TEST_F(WorldRendererTest, ManyTiesKeepTheirSceneOrder) {
    // Enough sprites that the sort is no longer an insertion sort, with few distinct keys: every
    // run of equal layer and order must still come out in scene order (told apart by red).
    const char* layers[] = {"Monster", "Ground", "Hero"};
    struct Key {
        int layer, order, index;
    };
    std::vector<Key> expected;
    for (int i = 0; i < 200; ++i) {
        Sprite& s = sprite("s" + std::to_string(i), "Sprite2D/box");
        s.sortingLayer = layers[i % 3];
        // Three layers times four orders make 12 keys for 200 sprites, so 16 or 17 sprites share
        // each key.
        s.sortingOrder = (i * 7) % 4;
        // Dividing by 255 makes the red byte equal to i, so the index can be read straight from
        // the quad. This holds while i is at most 255.
        s.color = {static_cast<float>(i) / 255.f, 0.f, 0.f};
        expected.push_back({SortingLayers::index(s.sortingLayer), s.sortingOrder, i});
    }
    // std::sort is not stable. With the scene index as the last part of the key no two entries are
    // equal, which leaves one possible result.
    std::sort(expected.begin(), expected.end(), [](const Key& a, const Key& b) {
        return std::tie(a.layer, a.order, a.index) < std::tie(b.layer, b.order, b.index);
    });
    frame();
    ASSERT_EQ(drawn().quads.size(), expected.size());
    for (size_t k = 0; k < expected.size(); ++k)
        EXPECT_EQ(drawn().quads[k].color.r, expected[k].index) << "position " << k;
}

TEST_F(WorldRendererTest, OrdersAtTheEndsOfTheirRangeSortInOrder) {
    // Scene order is the table's order; the expected drawing order is by order alone.
    const int orders[] = {std::numeric_limits<int>::max(), -1, std::numeric_limits<int>::min(), 0, 1};
    for (int i = 0; i < 5; ++i) {
        Sprite& s = sprite("s" + std::to_string(i), "Sprite2D/box");
        s.sortingOrder = orders[i];
        s.color = {static_cast<float>(i) / 10.f, 0.f, 0.f};
    }
    frame();
    const int expected[] = {2, 1, 3, 4, 0};
    ASSERT_EQ(drawn().quads.size(), 5u);
    for (int k = 0; k < 5; ++k)
        EXPECT_EQ(drawn().quads[k].color.r, toRgba({expected[k] / 10.f, 0.f, 0.f}).r) << "position " << k;
}

TEST_F(WorldRendererTest, APoolsInactiveAndOffScreenChildrenLeaveTheOthersInSceneOrder) {
    // A pool's children on one layer and order, so scene order alone decides; every third is put away
    // and every third stands outside the view. Red tells them apart.
    Entity* pool = world().createEntity("pool");
    std::vector<Entity*> children;
    for (int i = 0; i < 60; ++i) {
        Entity* e = pool->createChild("m" + std::to_string(i));
        // The view ends 50 units from its centre, so x = 80 is well outside, while the others
        // stand between -10 and 9.
        e->setPosition({i % 3 == 1 ? 80.f : static_cast<float>(i % 20) - 10.f, 0.f});
        auto& s = e->addComponent<Sprite>();
        s.sprite = "Sprite2D/box";
        s.color = {static_cast<float>(i) / 255.f, 0.f, 0.f};
        children.push_back(e);
    }
    for (int i = 2; i < 60; i += 3)
        children[static_cast<size_t>(i)]->setActive(false);
    children[5]->setActive(true);  // back from the pool: drawn in its own place
    frame();
    std::vector<int> expected;
    for (int i = 0; i < 60; ++i) {
        // 5 % 3 is 2, so the reactivated child has to be named apart. The list runs 0, 3, 5, 6, 9
        // and so on: twenty multiples of three and the 5.
        if (i % 3 == 0 || i == 5) expected.push_back(i);
    }
    std::vector<int> seen;
    for (const DrawQuad& q : drawn().quads)
        seen.push_back(q.color.r);
    // Comparing whole vectors checks the number of quads and their order at once.
    EXPECT_EQ(seen, expected);
}

TEST_F(WorldRendererTest, ThousandsOfSpritesOnOnePageAreOneBatch) {
    // Rows of 90 put x between -45 and 44 and y between -20 and 13, all inside the view, so no
    // sprite is culled and the count stays 3000.
    for (int i = 0; i < 3000; ++i)
        sprite("m", "Sprite2D/box", {static_cast<float>(i % 90) - 45.f, static_cast<float>(i / 90) - 20.f});
    frame();
    EXPECT_EQ(drawn().quads.size(), 3000u);
    EXPECT_EQ(backend().lastBatchCount(), 1u);
}

TEST(DrawListTest, BatchesBreakOnPageOrClipChangeOnly) {
    DrawList list;
    // pushClip returns the index that addRect takes later; the quads given -1 do not use this
    // clip.
    const int clip = list.pushClip({0.f, 0.f, 10.f, 10.f});
    struct Q {
        uint32_t page;
        int clip;
    };
    // The runs start at quads 0, 2, 4 and 5. The last run has the page and clip of the first but
    // stays a batch of its own, because joining them would change the drawing order.
    const Q quads[] = {{0, -1}, {0, -1}, {1, -1}, {1, -1}, {1, clip}, {0, -1}, {0, -1}};
    for (const Q& q : quads)
        list.addRect(q.page, {}, {1.f, 1.f}, {}, {1.f, 1.f}, Rgba{}, q.clip);
    const auto& batches = list.batches();
    ASSERT_EQ(batches.size(), 4u);
    EXPECT_EQ(batches[0].count, 2u);
    EXPECT_EQ(batches[1].page, 1u);
    EXPECT_EQ(batches[2].clip, clip);
    EXPECT_EQ(batches[3].first, 5u);
    EXPECT_EQ(batches[3].count, 2u);
    list.clear();
    EXPECT_TRUE(list.batches().empty());
}

TEST_F(WorldRendererTest, SizedByPixelsPerUnitAndMirroredByNegativeScale) {
    Sprite& s = sprite("hero", "Sprite2D/box", {1.f, 2.f});  // 20 x 10 texels at 8 per unit
    frame();
    ASSERT_EQ(drawn().quads.size(), 1u);
    // Kept as a copy, because the next frame() changes the list and the later checks compare
    // against this first quad.
    const DrawQuad plain = drawn().quads[0];
    // 20 texels / 8 = 2.5 units = 25 pixels, half of it 12.5; the height is 12.5 pixels, half of
    // it 6.25. The position (1, 2) adds 10 and 20 pixels to the view's centre.
    EXPECT_FLOAT_EQ(plain.corner[0].x, 500.f + 10.f - 12.5f);
    EXPECT_FLOAT_EQ(plain.corner[0].y, 280.f + 20.f - 6.25f);
    EXPECT_FLOAT_EQ(plain.corner[2].x, 500.f + 10.f + 12.5f);

    s.entity().setLocalScale({-1.f, 1.f});
    frame();
    const DrawQuad mirrored = drawn().quads[0];
    // Negative scale swaps the left and right corners and leaves the texture coordinates with
    // their corner numbers, which is what mirrors the picture on screen.
    EXPECT_FLOAT_EQ(mirrored.corner[0].x, plain.corner[1].x);
    EXPECT_FLOAT_EQ(mirrored.corner[1].x, plain.corner[0].x);
    EXPECT_EQ(mirrored.uv[0], plain.uv[0]);  // the picture is the same, the quad is turned over

    s.entity().setLocalScale({1.f, 1.f});
    s.flipX = true;
    frame();
    // flipX works on the texture instead: corner 0 now samples the texel that corner 1 had.
    EXPECT_EQ(drawn().quads[0].uv[0], plain.uv[1]);
}

TEST_F(WorldRendererTest, HitFlashAndMaskOverdrawTheSprite) {
    Sprite& s = sprite("monster", "Sprite2D/box");
    s.color = {0.5f, 0.5f, 0.5f};
    frame();
    EXPECT_EQ(drawn().quads.size(), 1u);

    s.material.SetInt("_BeAttack", 1);
    frame();
    ASSERT_EQ(drawn().quads.size(), 2u);
    // The flash is a second quad on top of the sprite, and its red is full although the sprite is
    // tinted to 0.5.
    EXPECT_EQ(drawn().quads[1].color.r, 255);

    // The flash goes off before the mask is added, so the second quad of the next frame must be
    // the mask's.
    s.material.SetInt("_BeAttack", 0);
    auto& mask = s.entity().addComponent<SpriteMask>();
    frame();
    ASSERT_EQ(drawn().quads.size(), 2u);
    EXPECT_EQ(drawn().quads[1].color, toRgba(mask.color, mask.alpha));

    mask.setEnabled(false);
    frame();
    EXPECT_EQ(drawn().quads.size(), 1u);
}

// A game's own kinds of sprite and mask are drawn as theirs; a disabled sprite is not, and an entity
// that draws nothing still has its children's sprites drawn.
struct TintedSprite : Sprite {};
struct FrozenMask : SpriteMask {};
// Has nothing to draw. It sits on the parent and between the sprite and the mask of the child, so
// the search for drawn components has to pass over it.
struct Marker : Component {};

TEST_F(WorldRendererTest, DrawnKindsAreFoundWhateverTheirClassAndWherever) {
    Entity* holder = world().createEntity("holder");
    holder->addComponent<Marker>();
    Entity* child = holder->createChild("child");
    auto& tinted = child->addComponent<TintedSprite>();
    tinted.sprite = "Sprite2D/box";
    child->addComponent<Marker>();
    auto& frozen = child->addComponent<FrozenMask>();
    Sprite& off = sprite("off", "Sprite2D/box");
    off.setEnabled(false);
    frame();
    // The tinted sprite and the frozen mask give one quad each; the disabled sprite adds none.
    ASSERT_EQ(drawn().quads.size(), 2u);
    EXPECT_EQ(drawn().quads[1].color, toRgba(frozen.color, frozen.alpha));

    frozen.setEnabled(false);
    off.setEnabled(true);
    frame();
    // The mask's quad is gone and the other sprite's has come in its place, so the count stays at
    // two.
    EXPECT_EQ(drawn().quads.size(), 2u);
}

TEST_F(WorldRendererTest, MissingPictureIsAPlaceholderWithoutOverdraw) {
    Sprite& s = sprite("ghost", "Sprite2D/none");
    // With an existing picture this adds a second quad, as in the hit flash test; the placeholder
    // has to stay alone.
    s.material.SetInt("_BeAttack", 1);
    frame();
    ASSERT_EQ(drawn().quads.size(), 1u);
}

TEST_F(WorldRendererTest, SkipsSpritesOutsideTheViewAndInactiveOnes) {
    sprite("far", "Sprite2D/box", {80.f, 0.f});
    // Half the width is 1.25 units, so the left edge is at 49.75, just inside the view's right
    // edge at 50. Culling by the centre point alone would lose this sprite.
    sprite("edge", "Sprite2D/box", {51.f, 0.f});  // its left half reaches into the view
    sprite("off", "Sprite2D/box").entity().setActive(false);
    frame();
    EXPECT_EQ(drawn().quads.size(), 1u);
}

TEST_F(WorldRendererTest, FollowsTheCamera) {
    sprite("a", "Sprite2D/box", {10.f, 0.f});
    camera().entity().setPosition({10.f, 0.f});
    frame();
    ASSERT_EQ(drawn().quads.size(), 1u);
    // The mean of two opposite corners is the quad's centre. Sprite and camera share x = 10, so it
    // falls on the middle of the output.
    EXPECT_FLOAT_EQ((drawn().quads[0].corner[0].x + drawn().quads[0].corner[2].x) / 2.f, 500.f);
}

TEST_F(WorldRendererTest, AViewShakeMovesThePictureButNotTheConversions) {
    sprite("a", "Sprite2D/box", {10.f, 0.f});
    camera().entity().setPosition({10.f, 0.f});
    // Taken before the shake is set, to be compared with the same conversion after the shaken
    // frame.
    const Vec3 before = camera().ScreenToWorldPoint({0.f, 0.f, 0.f});
    camera().viewShake = {1.f, 0.f};
    frame();
    ASSERT_EQ(drawn().quads.size(), 1u);
    const float centre = (drawn().quads[0].corner[0].x + drawn().quads[0].corner[2].x) / 2.f;
    EXPECT_LT(centre, 500.f) << "the view moved right, the picture left";
    // Dividing by the units per pixel turns the shake of one unit into pixels: ten of them, so the
    // centre lands at 490.
    EXPECT_FLOAT_EQ(centre, 500.f - 1.f / camera().unitsPerPixel());
    EXPECT_EQ(camera().ScreenToWorldPoint({0.f, 0.f, 0.f}).x, before.x);
}

TEST_F(WorldRendererTest, WorldTextIsCentredOnItsEntityAboveEverySprite) {
    Entity* e = world().createEntity("damage");
    e->setPosition({0.f, 3.f});
    auto& text = e->addComponent<WorldText>();
    text.text = "12";
    text.fontSize = 54;  // 28 output pixels on a 560-pixel-high output
    // No outline means no shifted copies, which leaves one quad for the sprite and one for each
    // digit.
    text.outline = 0.f;
    Sprite& top = sprite("top", "Sprite2D/box");
    top.sortingLayer = "Top";
    top.sortingOrder = 1000;
    frame();
    ASSERT_EQ(drawn().quads.size(), 3u);
    // The sprite's quad comes first even with layer Top and order 1000: text is drawn after the
    // sprites whatever their sorting.
    EXPECT_EQ(drawn().quads[0].page, NullRenderBackend::kPicturePage);
    const DrawQuad& first = drawn().quads[1];
    const DrawQuad& second = drawn().quads[2];
    EXPECT_EQ(first.page, NullRenderBackend::kGlyphPage);
    EXPECT_FLOAT_EQ(first.corner[0].x, 500.f - 28.f);
    EXPECT_FLOAT_EQ(second.corner[2].x, 500.f + 28.f);
    const float middle = (first.corner[0].y + first.corner[2].y) / 2.f;
    EXPECT_NEAR(middle, 280.f + 30.f, 6.f);
}

TEST_F(WorldRendererTest, WorldTextOutlineGoesUnderTheTextAndOffScreenTextIsSkipped) {
    Entity* e = world().createEntity("damage");
    auto& text = e->addComponent<WorldText>();
    text.text = "7";
    text.fontSize = 54;
    text.outline = 4.f;  // about 2 output pixels here
    frame();
    ASSERT_EQ(drawn().quads.size(), 9u);  // eight shifted copies, then the text
    EXPECT_EQ(drawn().quads[0].color, toRgba(text.outlineColor));
    // 4 * 560 / 1080 is about 2.07 pixels, within 0.1 of the 2 expected here. Quad 0 is the copy
    // shifted to the left and quad 8 the text itself.
    EXPECT_NEAR(drawn().quads[0].corner[0].x, drawn().quads[8].corner[0].x - 2.f, 0.1f);
    EXPECT_EQ(drawn().quads[8].color, toRgba(text.color));

    e->setPosition({80.f, 0.f});
    frame();
    // The outline copies are skipped together with the text, so none of the nine quads is left.
    EXPECT_TRUE(drawn().quads.empty());
}

TEST_F(WorldRendererTest, EachOutlineIsTheWholeTextShiftedToOneNeighbour) {
    Entity* e = world().createEntity("damage");
    e->setPosition({1.3f, -2.7f});
    auto& text = e->addComponent<WorldText>();
    text.text = "128";
    text.fontSize = 54;
    text.outline = 4.f;
    frame();
    const size_t glyphs = 3;
    // Eight outline copies and the text, three glyphs each: 27 quads. The copies follow one
    // another whole, so quad n * 3 + g is glyph g of copy n.
    ASSERT_EQ(drawn().quads.size(), 9 * glyphs);
    // The outline scales like the font size, by output height over 1080, and comes to about 2.07
    // pixels.
    const float w = 4.f * 560.f / 1080.f;  // the outline in output pixels
    // Left column top to bottom, then the middle one, then the right one; the text last, on top.
    const int neighbours[8][2] = {{-1, -1}, {-1, 0}, {-1, 1}, {0, -1}, {0, 1}, {1, -1}, {1, 0}, {1, 1}};
    for (size_t n = 0; n < 8; ++n) {
        for (size_t g = 0; g < glyphs; ++g) {
            const DrawQuad& outline = drawn().quads[n * glyphs + g];
            const DrawQuad& glyph = drawn().quads[8 * glyphs + g];
            EXPECT_EQ(outline.color, toRgba(text.outlineColor)) << n;
            EXPECT_EQ(outline.page, glyph.page);
            for (int c = 0; c < 4; ++c) {
                EXPECT_NEAR(outline.corner[c].x, glyph.corner[c].x + static_cast<float>(neighbours[n][0]) * w,
                            1e-3f)
                    << n << " " << g;
                EXPECT_NEAR(outline.corner[c].y, glyph.corner[c].y + static_cast<float>(neighbours[n][1]) * w,
                            1e-3f)
                    << n << " " << g;
                // A copy samples the same texels as the text; it differs in position and colour.
                EXPECT_FLOAT_EQ(outline.uv[c].x, glyph.uv[c].x);
                EXPECT_FLOAT_EQ(outline.uv[c].y, glyph.uv[c].y);
            }
        }
    }
    for (size_t g = 0; g < glyphs; ++g)
        EXPECT_EQ(drawn().quads[8 * glyphs + g].color, toRgba(text.color));
}

TEST_F(WorldRendererTest, NoCameraDrawsNoWorld) {
    sprite("a", "Sprite2D/box");
    camera().setEnabled(false);
    frame();
    EXPECT_TRUE(drawn().quads.empty());
    // An empty frame is still handed to the backend, so the submitted count rises even with
    // nothing to draw.
    EXPECT_EQ(backend().framesSubmitted(), 1);
}

}  // namespace
}  // namespace engine::render_testing
