/*
 * Checks the quads that addImageQuads makes for sliced and filled images. Each case sets up the
 * one Image of the fixture, passes it in with a made-up picture, a target rectangle and a scale in
 * pixels per texel, and examines the draw list. Corners and texture coordinates are compared
 * exactly where they are simple; elsewhere the summed area of the quads tells how much of the
 * rectangle is covered. The calls add to the list, so a test clears it between cases.
 */
#include "engine/ui/ImageMesh.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Entity.h"
#include "engine/core/World.h"

namespace engine {
namespace {

// Area of a quad (or of the triangle a doubled corner makes), by the shoelace formula.
float area(const DrawQuad& q) {
    // A 10 x 5 rectangle from the origin sums to 0 + 50 + 50 + 0 = 100, and half of that is 50. A
    // doubled corner adds a zero term, and the absolute value makes the winding direction
    // irrelevant.
    float twice = 0.f;
    for (int i = 0; i < 4; ++i) {
        const Vec2 a = q.corner[i];
        const Vec2 b = q.corner[(i + 1) % 4];
        twice += a.x * b.y - b.x * a.y;
    }
    return std::fabs(twice) * 0.5f;
}

float totalArea(const DrawList& list) {
    // Overlapping quads count twice, so an overlap shows as a sum that is too large.
    float sum = 0.f;
    for (const auto& q : list.quads)
        sum += area(q);
    return sum;
}

SpriteImage picture(int w, int h, int border = 0) {
    SpriteImage img;
    // An origin away from zero, with different x and y, exposes texture coordinates that leave out
    // the picture's offset or swap its axes.
    img.origin = {10.f, 20.f};
    img.meta.width = img.meta.frameWidth = w;
    img.meta.height = img.meta.frameHeight = h;
    for (int& b : img.meta.border)
        b = border;
    return img;
}

class ImageMeshTest : public ::testing::Test {
protected:
    World world;
    // Members are initialised in the order they are declared: the world must come before the
    // entity, and the entity before its image.
    Entity* e = world.createEntity("image");
    Image& image = e->addComponent<Image>();
    DrawList list;
};

TEST_F(ImageMeshTest, NineSliceKeepsTheCornersAndStretchesTheMiddle) {
    image.type = Image::Type::Sliced;
    addImageQuads(list, image, picture(24, 24, 6), {0.f, 0.f, 400.f, 100.f}, 4.f, {});
    ASSERT_EQ(list.quads.size(), 9u);
    const DrawQuad& bottomLeft = list.quads[0];
    EXPECT_EQ(bottomLeft.corner[2], (Vec2{24.f, 24.f}));  // 6 texels at 4 pixels each
    // Texture y grows downwards while the rectangle's y grows upwards: the bottom edge is 20 + 24
    // = 44, and six texels up is 38.
    EXPECT_EQ(bottomLeft.uv[0], (Vec2{10.f, 44.f}));      // the picture's bottom-left texel corner
    EXPECT_EQ(bottomLeft.uv[2], (Vec2{16.f, 38.f}));
    const DrawQuad& middle = list.quads[4];
    EXPECT_EQ(middle.corner[0], (Vec2{24.f, 24.f}));
    // The borders take 24 pixels from each side: 400 - 24 = 376 and 100 - 24 = 76.
    EXPECT_EQ(middle.corner[2], (Vec2{376.f, 76.f}));
    EXPECT_FLOAT_EQ(totalArea(list), 400.f * 100.f);

    // Smaller than both borders: the borders shrink together and nothing overlaps.
    list.clear();
    // Two borders of 24 need 48 pixels and there are 30, so each shrinks to 15. No middle is left,
    // just four corners of 15 x 15 = 225, together 900.
    addImageQuads(list, image, picture(24, 24, 6), {0.f, 0.f, 30.f, 30.f}, 4.f, {});
    EXPECT_EQ(list.quads.size(), 4u);
    EXPECT_FLOAT_EQ(totalArea(list), 900.f);
}

struct LinearFillCase {
    Image::FillMethod method;
    int origin;
    ClipRect expected;
};

TEST_F(ImageMeshTest, LinearFillsShowTheirShareFromTheirOrigin) {
    const LinearFillCase cases[] = {
        {Image::FillMethod::Horizontal, 0, {0.f, 0.f, 100.f, 50.f}},
        {Image::FillMethod::Horizontal, 1, {300.f, 0.f, 400.f, 50.f}},
        {Image::FillMethod::Vertical, 0, {0.f, 0.f, 400.f, 12.5f}},
        {Image::FillMethod::Vertical, 1, {0.f, 37.5f, 400.f, 50.f}},
    };
    image.type = Image::Type::Filled;
    // A quarter of 400 is 100 and of 50 is 12.5. Origin 1 measures from the far edge, so those
    // fills begin at 300 and 37.5.
    image.fillAmount = 0.25f;
    for (const auto& c : cases) {
        list.clear();
        image.fillMethod = c.method;
        image.fillOrigin = c.origin;
        addImageQuads(list, image, picture(8, 4), {0.f, 0.f, 400.f, 50.f}, 1.f, {});
        ASSERT_EQ(list.quads.size(), 1u);
        const DrawQuad& q = list.quads[0];
        EXPECT_EQ(q.corner[0], (Vec2{c.expected.x0, c.expected.y0}));
        EXPECT_EQ(q.corner[2], (Vec2{c.expected.x1, c.expected.y1}));
    }
    // The texels follow the share: a quarter from the left samples the picture's left quarter.
    image.fillMethod = Image::FillMethod::Horizontal;
    image.fillOrigin = 0;
    list.clear();
    addImageQuads(list, image, picture(8, 4), {0.f, 0.f, 400.f, 50.f}, 1.f, {});
    // 10 + 8 * 0.25 = 12 across; the height is not cut, so the top edge stays at texel 20.
    EXPECT_EQ(list.quads[0].uv[2], (Vec2{12.f, 20.f}));
    // An empty fill must give no quads at all, not quads without area.
    image.fillAmount = 0.f;
    list.clear();
    addImageQuads(list, image, picture(8, 4), {0.f, 0.f, 400.f, 50.f}, 1.f, {});
    EXPECT_TRUE(list.quads.empty());
}

TEST_F(ImageMeshTest, ARadialFillCoversItsShareOfTheRectFromItsOrigin) {
    image.type = Image::Type::Filled;
    image.fillMethod = Image::FillMethod::Radial360;
    for (float amount : {0.1f, 0.25f, 0.5f, 0.8f, 1.f}) {
        for (int origin = 0; origin < 4; ++origin) {
            SCOPED_TRACE(::testing::Message() << amount << " from " << origin);
            list.clear();
            image.fillAmount = amount;
            image.fillOrigin = origin;
            // A square: equal angles sweep equal areas only at the quarter marks, so test those
            // exactly and the rest by bounds.
            addImageQuads(list, image, picture(8, 8), {0.f, 0.f, 200.f, 200.f}, 1.f, {});
            const float covered = totalArea(list) / (200.f * 200.f);
            if (amount == 0.25f || amount == 0.5f || amount == 1.f) {
                EXPECT_NEAR(covered, amount, 1e-4f);
            } else {
                // A share of 0.1 is a 36 degree wedge. From the middle of an edge it covers about
                // 0.091 of the square, hence bounds instead of equality.
                EXPECT_GT(covered, amount - 0.1f);
                EXPECT_LT(covered, amount + 0.1f);
            }
        }
    }
    // Clockwise from the top, a quarter fills the top-right quarter.
    list.clear();
    image.fillAmount = 0.25f;
    image.fillOrigin = 2;
    image.fillClockwise = true;
    addImageQuads(list, image, picture(8, 8), {0.f, 0.f, 200.f, 200.f}, 1.f, {});
    for (const auto& q : list.quads) {
        // The square's centre is (100, 100), so no corner may lie left of it or below it, apart
        // from rounding.
        for (const Vec2& p : q.corner) {
            EXPECT_GE(p.x, 100.f - 1e-3f);
            EXPECT_GE(p.y, 100.f - 1e-3f);
        }
    }
}

}  // namespace
}  // namespace engine
