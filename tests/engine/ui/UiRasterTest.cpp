// The UI through SDL's software renderer: what lands in the pixels, not only in the draw list.

#include <filesystem>

#include "engine/core/Resources.h"
#include "engine/ui/ListLayout.h"
#include "engine/ui/ScrollRect.h"
#include "tests/engine/ui/SoftwareScreen.h"
#include "tests/engine/ui/UiFixture.h"
#include "tests/support/TestDataDir.h"

namespace engine {
namespace {

using testing::Pixel;

class UiRasterTest : public testing::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        // Made after the base SetUp, which installs the null backend and would otherwise replace
        // this one.
        screen = std::make_unique<testing::SoftwareScreen>(960, 540);  // half the reference
        ASSERT_TRUE(screen->ready()) << SDL_GetError();
    }
    // The roots are set through a static call and would outlive the test, so they are cleared
    // here.
    void TearDown() override {
        Resources::setRoots({});
        screen.reset();
        UiTest::TearDown();
    }
    // The pixel under a canvas point (canvas units, y up).
    Pixel at(Vec2 p) {
        // Draws a frame first, so changes made since the last sample are in the pixels. Canvas
        // (500, 420) is then read at x = 250, y = (1080 - 420) / 2 = 330.
        frame();
        return screen->at(static_cast<int>(p.x / 2.f), static_cast<int>((1080.f - p.y) / 2.f));
    }
    static Image& plain(Entity* parent, const std::string& name, Vec2 centre, Vec2 size, Vec3 color) {
        Image& image = box(parent, name, centre, size)->addComponent<Image>();
        image.color = color;
        return image;
    }
    std::unique_ptr<testing::SoftwareScreen> screen;
};

// Compared exactly, alpha included. Black is what the tests expect where nothing is drawn.
const Pixel kRed{255, 0, 0, 255};
const Pixel kBlue{0, 0, 255, 255};
const Pixel kBlack{0, 0, 0, 255};

TEST_F(UiRasterTest, TheHigherSortingOrderIsSeenWhereScreensOverlap) {
    Entity* high = canvas("high", 2);
    plain(high, "red", {500.f, 500.f}, {200.f, 200.f}, {1.f, 0.f, 0.f});
    Entity* low = canvas("low", 1);
    plain(low, "blue", {500.f, 500.f}, {400.f, 400.f}, {0.f, 0.f, 1.f});
    EXPECT_EQ(at({500.f, 500.f}), kRed);
    // Red covers x 400 to 600 and blue 300 to 700, so 660 shows the lower canvas beside the upper
    // one.
    EXPECT_EQ(at({660.f, 500.f}), kBlue);
    high->getComponent<Canvas>()->sortingOrder = 0;
    EXPECT_EQ(at({500.f, 500.f}), kBlue);
}

TEST_F(UiRasterTest, AScrollListShowsOnlyWhatLiesInsideIt) {
    Entity* root = canvas("screen", 0);
    Entity* view = box(root, "view", {500.f, 500.f}, {300.f, 200.f});  // 400 to 600 high
    view->addComponent<ScrollRect>();
    // (150, 200) from the view's corner at (350, 400) puts the content's top pivot at (500, 600),
    // level with the view's top.
    Entity* content = box(view, "content", {150.f, 200.f}, {300.f, 0.f});
    content->getComponent<RectTransform>()->pivot = {0.5f, 1.f};
    content->addComponent<ListLayout>();
    plain(content, "row0", {}, {300.f, 150.f}, {1.f, 0.f, 0.f});
    plain(content, "row1", {}, {300.f, 150.f}, {0.f, 0.f, 1.f});  // 300 to 450: half outside
    EXPECT_EQ(at({500.f, 520.f}), kRed);
    EXPECT_EQ(at({500.f, 420.f}), kBlue);
    // Row 1 reaches down to 300, so without clipping this point would be blue.
    EXPECT_EQ(at({500.f, 380.f}), kBlack);
}

TEST_F(UiRasterTest, ABarFilledATenthShowsItsTenth) {
    Entity* root = canvas("screen", 0);
    Image& bar = plain(root, "bar", {500.f, 500.f}, {400.f, 40.f}, {1.f, 0.f, 0.f});
    // A white picture four texels wide: a tenth of it is under one texel.
    const std::filesystem::path dir = ::testing_support::testDataDir();
    std::filesystem::create_directories(dir);
    SDL_Surface* white = SDL_CreateRGBSurfaceWithFormat(0, 4, 2, 32, SDL_PIXELFORMAT_RGBA32);
    // White, so that the image's colour comes through the tint as pure red.
    SDL_FillRect(white, nullptr, 0xffffffffu);
    ASSERT_EQ(IMG_SavePNG(white, (dir / "bar.png").c_str()), 0) << IMG_GetError();
    SDL_FreeSurface(white);
    Resources::setRoots({dir});
    bar.sprite = "bar";
    bar.type = Image::Type::Filled;
    // The bar spans x 300 to 700, so a tenth ends at 340: 310 is inside and 400 outside. In the
    // picture that is 0.4 of a texel, which rounding to whole texels could lose.
    bar.fillAmount = 0.1f;
    EXPECT_EQ(at({310.f, 500.f}), kRed);
    EXPECT_EQ(at({400.f, 500.f}), kBlack);
}

TEST_F(UiRasterTest, AHalfRadialFillFromTheBottomClockwiseCoversTheLeftHalf) {
    Entity* root = canvas("screen", 0);
    Image& ring = plain(root, "ring", {500.f, 500.f}, {400.f, 400.f}, {1.f, 0.f, 0.f});
    ring.type = Image::Type::Filled;
    ring.fillMethod = Image::FillMethod::Radial360;
    ring.fillAmount = 0.5f;
    // The four samples sit 100 units diagonally off the centre, one per quadrant. Clockwise from
    // the bottom the fill passes lower left, upper left, upper right, then lower right, so a half
    // covers the first two and 0.75 adds the third.
    EXPECT_EQ(at({400.f, 400.f}), kRed);
    EXPECT_EQ(at({400.f, 600.f}), kRed);
    EXPECT_EQ(at({600.f, 400.f}), kBlack);
    EXPECT_EQ(at({600.f, 600.f}), kBlack);
    ring.fillAmount = 0.75f;  // on round the top to the right
    EXPECT_EQ(at({600.f, 600.f}), kRed);
    EXPECT_EQ(at({600.f, 400.f}), kBlack);
}

}  // namespace
}  // namespace engine
