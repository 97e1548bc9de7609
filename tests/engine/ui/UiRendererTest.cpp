/*
 * Builds small canvases, renders them through the null backend and compares the recorded quads
 * with rectangles worked out by hand. A test lays out entities in canvas units, calls drawn() to
 * run one frame, then reads order, colour, corners and clip index from the list it gets back.
 * Changes made after a frame show up at the next drawn(). Corners are in output pixels, so a test
 * that swaps in a backend of another size also checks the scale from canvas units.
 */
#include "engine/ui/UiRenderer.h"

#include "engine/render/FrameRenderer.h"
#include "engine/ui/InputField.h"
#include "engine/ui/ListLayout.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "tests/engine/ui/UiFixture.h"

namespace engine {
namespace {

// The null backend keeps what the frame drew: plain rectangles are recognised by their colour.
class UiRendererTest : public testing::UiTest {
protected:
    // Runs a frame before reading, so changes made since the last call are included. The cast is
    // unchecked and relies on the active backend being a NullRenderBackend, so a test that
    // replaces the backend must install another one of that type.
    const DrawList& drawn() {
        frame();
        return static_cast<NullRenderBackend&>(RenderBackend::active()).lastFrame();
    }
    static Entity* plain(Entity* parent, const std::string& name, Vec2 centre, Vec2 size, Vec3 color) {
        Entity* e = box(parent, name, centre, size);
        e->addComponent<Image>().color = color;
        return e;
    }
    // Gives the index of the first quad with exactly this colour, or -1 if none has it. A lower
    // index means drawn earlier, hence underneath, so comparing two indices compares their depth.
    static int indexOfColor(const DrawList& list, Rgba color) {
        for (size_t i = 0; i < list.quads.size(); ++i) {
            if (list.quads[i].color == color) return static_cast<int>(i);
        }
        return -1;
    }
};

const Vec3 kRed{1.f, 0.f, 0.f};
const Vec3 kBlue{0.f, 0.f, 1.f};
const Vec3 kGreen{0.f, 1.f, 0.f};

TEST_F(UiRendererTest, CanvasesDrawByRisingSortingOrderAndChildrenOverTheirParents) {
    // The canvas with the higher order is created first, so drawing in creation order would put
    // red at the bottom and fail the checks below. With orders 3 and 1 the expected sequence is
    // blue, green, red.
    Entity* top = canvas("top", 3);
    plain(top, "red", {500.f, 500.f}, {100.f, 100.f}, kRed);
    Entity* bottom = canvas("bottom", 1);
    Entity* blue = plain(bottom, "blue", {500.f, 500.f}, {300.f, 300.f}, kBlue);
    plain(blue, "green", {150.f, 150.f}, {10.f, 10.f}, kGreen);
    const DrawList& list = drawn();
    const int red = indexOfColor(list, toRgba(kRed));
    const int blueAt = indexOfColor(list, toRgba(kBlue));
    const int green = indexOfColor(list, toRgba(kGreen));
    ASSERT_GE(red, 0);
    EXPECT_LT(blueAt, green);
    EXPECT_LT(green, red);

    // Order 0 is now below the other canvas's 1, so red has to move under blue at the next frame
    // without the canvas being rebuilt.
    top->getComponent<Canvas>()->sortingOrder = 0;
    const DrawList& again = drawn();
    EXPECT_LT(indexOfColor(again, toRgba(kRed)), indexOfColor(again, toRgba(kBlue)));
}

TEST_F(UiRendererTest, HiddenEntitiesAndDisabledCanvasesDrawNothingAndACanvasInsideACanvasDrawsWithIt) {
    Entity* screen = canvas("screen", 0);
    plain(screen, "hidden", {500.f, 500.f}, {100.f, 100.f}, kRed)->setActive(false);
    Entity* inner = box(screen, "inner", {500.f, 500.f}, {100.f, 100.f});
    inner->addComponent<Canvas>().sortingOrder = 99;
    plain(inner, "green", {50.f, 50.f}, {10.f, 10.f}, kGreen);
    Entity* off = canvas("off", 5);
    plain(off, "blue", {500.f, 500.f}, {100.f, 100.f}, kBlue);
    off->getComponent<Canvas>()->setEnabled(false);
    const DrawList& list = drawn();
    EXPECT_EQ(indexOfColor(list, toRgba(kRed)), -1);
    EXPECT_EQ(indexOfColor(list, toRgba(kBlue)), -1);
    // Green is the one quad left: inner is a bare box with no image, red is inactive and blue sits
    // under a disabled canvas.
    EXPECT_EQ(list.quads.size(), 1u);
    // Neither the nested canvas, whatever its sorting order, nor the disabled one counts as a
    // root.
    EXPECT_EQ(Canvas::roots().size(), 1u);
}

TEST_F(UiRendererTest, AScrollListTrimsItsRowsToItsRectInOutputPixels) {
    RenderBackend::setActive(std::make_unique<NullRenderBackend>(Vec2{960.f, 540.f}));  // half size
    Entity* screen = canvas("screen", 0);
    Entity* view = box(screen, "view", {500.f, 500.f}, {300.f, 200.f});  // 175-325 x 200-300 pixels
    view->addComponent<ScrollRect>();
    Entity* content = box(view, "content", {150.f, 200.f}, {300.f, 0.f});
    // With the pivot at its top edge, content hangs from the top of the view at canvas y 600, or
    // pixel 300, and the list grows downwards from there. The rows then cover 300-225, 225-150,
    // 150-75 and 75-0 pixels, of which the view shows 300-200.
    content->getComponent<RectTransform>()->pivot = {0.5f, 1.f};
    content->addComponent<ListLayout>();
    for (int i = 0; i < 4; ++i)
        plain(content, "row", {}, {300.f, 150.f}, kGreen);  // 75 pixels each
    const DrawList& list = drawn();
    ASSERT_EQ(list.quads.size(), 2u);  // the rows below the view are dropped
    EXPECT_EQ(list.quads[0].corner[0], (Vec2{175.f, 225.f}));
    EXPECT_EQ(list.quads[1].corner[0], (Vec2{175.f, 200.f}));  // the second row, cut at the bottom
    EXPECT_EQ(list.quads[1].corner[2], (Vec2{325.f, 225.f}));
    for (const auto& q : list.quads)
        EXPECT_EQ(q.clip, -1);  // nothing left for the backend to clip

    // A radial fill cannot be trimmed as a rectangle: it keeps the backend's clip.
    Image& ring = *content->child(0)->getComponent<Image>();
    ring.type = Image::Type::Filled;
    ring.fillMethod = Image::FillMethod::Radial360;
    ring.fillAmount = 0.3f;
    const DrawList& again = drawn();
    ASSERT_EQ(again.clips.size(), 1u);
    // The clip is the view's whole rect, not the row's. The first quad refers to it by index 0,
    // while the second, still a plain image, stays trimmed with -1.
    EXPECT_EQ(again.clips[0], (ClipRect{175.f, 200.f, 325.f, 300.f}));
    EXPECT_EQ(again.quads.front().clip, 0);
    EXPECT_EQ(again.quads.back().clip, -1);
}

TEST_F(UiRendererTest, AHeldButtonDarkensItsImageAndTextSizeFollowsTheWindow) {
    RenderBackend::setActive(std::make_unique<NullRenderBackend>(Vec2{1280.f, 720.f}));
    Entity* screen = canvas("screen", 0);
    int clicks = 0;
    Button& b = button(screen, "b", {500.f, 500.f}, {200.f, 100.f}, clicks);
    b.entity().createChild("label")->addComponent<Text>().text = "确定";
    b.setHeld(true);
    const DrawList& list = drawn();
    ASSERT_EQ(list.quads.size(), 3u);  // the image, then one quad per character
    EXPECT_EQ(list.quads[0].color, toRgba(b.pressedColor));
    // 36 canvas units on a 720-pixel-high window: 24 pixels.
    EXPECT_FLOAT_EQ(list.quads[1].corner[2].x - list.quads[1].corner[0].x, 24.f);
}

TEST_F(UiRendererTest, TextSitsAtTheTopMiddleOrBottomOfItsRect) {
    Entity* screen = canvas("screen", 0);
    Text& text = box(screen, "label", {500.f, 500.f}, {400.f, 300.f})->addComponent<Text>();
    text.text = "字";
    text.fontSize = 50;  // the null font: a line 50 high, the glyph 50 square from the line's top
    // The rect spans y 350 to 650. The glyph's upper edge is therefore 650 at the top, 500 + 25 =
    // 525 in the middle and 350 + 50 = 400 at the bottom.
    const std::pair<Text::Vertical, float> cases[] = {
        {Text::Vertical::Top, 650.f}, {Text::Vertical::Middle, 525.f}, {Text::Vertical::Bottom, 400.f}};
    for (const auto& [alignment, top] : cases) {
        text.verticalAlignment = alignment;
        const DrawList& list = drawn();
        ASSERT_EQ(list.quads.size(), 1u);
        EXPECT_FLOAT_EQ(list.quads[0].corner[2].y, top);
    }
}

TEST_F(UiRendererTest, TheFocusedFieldShowsABlinkingCaretAfterItsText) {
    Entity* screen = canvas("screen", 0);
    Entity* e = box(screen, "name", {500.f, 500.f}, {400.f, 80.f});
    auto& field = e->addComponent<InputField>();
    Text& shown = e->createChild("Text")->addComponent<Text>();
    // Left alignment makes the text start at the field's left edge, 500 - 200 = 300, which the
    // caret position below counts from.
    shown.alignment = TextAlign::Left;
    field.text = "张三";
    EXPECT_EQ(drawn().quads.size(), 2u);  // not focused: the two characters only
    field.focus();
    // The clock is set by hand to pick the blink phase: the caret is visible at 0.25 seconds and
    // hidden at 0.75.
    world().time.realtimeSinceStartup = 0.25;
    const DrawList& on = drawn();
    ASSERT_EQ(on.quads.size(), 3u);
    EXPECT_FLOAT_EQ(on.quads[2].corner[0].x, 300.f + 2 * 36.f);  // after two full-width characters
    world().time.realtimeSinceStartup = 0.75;
    EXPECT_EQ(drawn().quads.size(), 2u);
}

}  // namespace
}  // namespace engine
