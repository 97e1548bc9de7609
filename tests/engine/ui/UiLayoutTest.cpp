/*
 * Checks the rectangles that the layout works out for a canvas tree, with no input or drawing
 * involved. A test builds entities through the fixture, runs a layout over the root canvas for a
 * given screen size, then looks up each entity's node and compares its rectangle in canvas units,
 * y up. Changes to a transform, an active flag or a scroll offset show only after another build,
 * which also updates the scroll rect's range and offset. Nodes are therefore looked up again after
 * each build.
 */
#include "engine/ui/UiLayout.h"

#include "engine/ui/ListLayout.h"
#include "engine/ui/ScrollRect.h"
#include "tests/engine/ui/UiFixture.h"

namespace engine {
namespace {

using testing::UiTest;

struct FitCase {
    Vec2 screen;
    float scale;
    Vec2 size;
};

// The scale is the smaller of the two ratios of screen to reference, and the canvas is the screen
// divided by it. For 1024x768 the ratios are 0.533 and 0.711, so the scale is 0.533 and the height
// 768 / 0.533 = 1440. A screen of zero size falls back to scale 1 and the reference size, which
// avoids dividing by zero.
TEST(CanvasFitTest, TheReferenceStaysWholeAndTheCanvasGrowsAlongTheLongerSide) {
    const FitCase cases[] = {
        {{1920.f, 1080.f}, 1.f, {1920.f, 1080.f}},  // the reference itself
        {{1280.f, 720.f}, 2.f / 3.f, {1920.f, 1080.f}},
        {{2340.f, 1080.f}, 1.f, {2340.f, 1080.f}},             // a tall phone held sideways: wider canvas
        {{1024.f, 768.f}, 1024.f / 1920.f, {1920.f, 1440.f}},  // a tablet: taller canvas
        {{0.f, 0.f}, 1.f, {1920.f, 1080.f}},                   // a minimised window
    };
    for (const auto& c : cases) {
        const CanvasFit fit = fitCanvas(c.screen, {1920.f, 1080.f});
        EXPECT_FLOAT_EQ(fit.scale, c.scale) << c.screen.x << "x" << c.screen.y;
        EXPECT_NEAR(fit.size.x, c.size.x, 0.01f);
        EXPECT_NEAR(fit.size.y, c.size.y, 0.01f);
    }
}

struct AnchorCase {
    const char* what;
    Vec2 anchorMin, anchorMax, pivot, size, position;
    UiRect expected;  // inside a parent at (100, 100)-(500, 300)
};

class UiLayoutTest : public UiTest {};

// The rect's size is the span between the anchors plus `size`, and its pivot sits at the anchor
// point plus the position. For the stretched case the span is 400 by 200, so the rect is 360 by
// 180 and leaves 20 and 10 on each side. For the bottom strip the height is 0 + 30 and the pivot
// is at the bottom, so it runs from 100 + 5 = 105 to 135.
TEST_F(UiLayoutTest, AnchorsPivotAndOffsetsPlaceTheRectInItsParent) {
    const AnchorCase cases[] = {
        {"centred",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {100.f, 50.f},
         {0.f, 0.f},
         {{250.f, 175.f}, {350.f, 225.f}}},
        {"top-left corner, pivot top-left, moved in",
         {0.f, 1.f},
         {0.f, 1.f},
         {0.f, 1.f},
         {100.f, 50.f},
         {10.f, -10.f},
         {{110.f, 240.f}, {210.f, 290.f}}},
        {"stretched with a margin",
         {0.f, 0.f},
         {1.f, 1.f},
         {0.5f, 0.5f},
         {-40.f, -20.f},
         {0.f, 0.f},
         {{120.f, 110.f}, {480.f, 290.f}}},
        {"bottom strip",
         {0.f, 0.f},
         {1.f, 0.f},
         {0.5f, 0.f},
         {0.f, 30.f},
         {0.f, 5.f},
         {{100.f, 105.f}, {500.f, 135.f}}},
        {"right edge, pivot right",
         {1.f, 0.5f},
         {1.f, 0.5f},
         {1.f, 0.5f},
         {60.f, 60.f},
         {0.f, 0.f},
         {{440.f, 170.f}, {500.f, 230.f}}},
    };
    Entity* root = canvas("screen", 0);
    Entity* parent = box(root, "parent", {300.f, 200.f}, {400.f, 200.f});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Entity* e = parent->createChild(c.what);
        auto& t = e->addComponent<RectTransform>();
        t.anchorMin = c.anchorMin;
        t.anchorMax = c.anchorMax;
        t.pivot = c.pivot;
        t.size = c.size;
        e->setLocalPosition(c.position);
        UiLayout layout;
        layout.build(*root->getComponent<Canvas>(), kScreen);
        const UiNode* node = layout.nodeOf(e);
        ASSERT_NE(node, nullptr);
        EXPECT_EQ(node->rect, c.expected);
        // Leaves the next case as the parent's only active child.
        e->setActive(false);
    }
}

TEST_F(UiLayoutTest, WithoutARectAChildFillsItsParentAndScaleActsAboutThePivot) {
    Entity* root = canvas("screen", 0);
    Entity* panel = box(root, "panel", {960.f, 540.f}, {400.f, 200.f});
    panel->setLocalScale({0.5f, 0.5f});
    Entity* fill = panel->createChild("fill");
    Entity* corner = box(panel, "corner", {0.f, 0.f}, {20.f, 20.f});  // centred on the panel's corner
    UiLayout layout;
    layout.build(*root->getComponent<Canvas>(), kScreen);
    // Half of 400 by 200 is 200 by 100, kept centred on (960, 540).
    EXPECT_EQ(layout.nodeOf(panel)->rect, (UiRect{{860.f, 490.f}, {1060.f, 590.f}}));
    EXPECT_EQ(layout.nodeOf(fill)->rect, layout.nodeOf(panel)->rect);
    // The child inherits the scale: its 20 units become 10, centred on the panel's scaled corner
    // at (860, 490).
    EXPECT_EQ(layout.nodeOf(corner)->rect, (UiRect{{855.f, 485.f}, {865.f, 495.f}}));
}

TEST_F(UiLayoutTest, ACanvasFillsTheScreenInReferenceUnitsWhateverTheWindow) {
    Entity* root = canvas("screen", 0);
    Entity* topRight = root->createChild("topRight");
    auto& t = topRight->addComponent<RectTransform>();
    t.anchorMin = t.anchorMax = t.pivot = {1.f, 1.f};
    t.size = {100.f, 100.f};
    UiLayout layout;
    layout.build(*root->getComponent<Canvas>(), {2340.f, 1080.f});
    EXPECT_EQ(layout.nodeOf(topRight)->rect, (UiRect{{2240.f, 980.f}, {2340.f, 1080.f}}));
    // Scale 2/3 gives a canvas of 1920 by 1080, so the corner moves back from 2340 to 1920 while
    // the rect keeps its 100 units.
    layout.build(*root->getComponent<Canvas>(), {1280.f, 720.f});
    EXPECT_EQ(layout.nodeOf(topRight)->rect, (UiRect{{1820.f, 980.f}, {1920.f, 1080.f}}));
    // Pixels count y downwards, so pixel row 0 is the canvas top: 1280 / (2/3) = 1920 across and
    // 1080 up.
    EXPECT_EQ(layout.toCanvas({1280.f, 0.f}, {1280.f, 720.f}), (Vec2{1920.f, 1080.f}));
}

TEST_F(UiLayoutTest, AVerticalListStacksItsChildrenFromTheTopAndGrowsToHoldThem) {
    Entity* root = canvas("screen", 0);
    Entity* list = box(root, "list", {500.f, 500.f}, {300.f, 0.f});
    list->getComponent<RectTransform>()->pivot = {0.5f, 1.f};  // grows downwards
    auto& l = list->addComponent<ListLayout>();
    l.spacing = {0.f, 10.f};
    l.padding = {5.f, 5.f};
    Entity* a = box(list, "a", {}, {100.f, 40.f});
    Entity* hidden = box(list, "hidden", {}, {100.f, 999.f});
    // An inactive child takes neither its height nor a gap; its 999 units would be plain to see in
    // the list's rect.
    hidden->setActive(false);
    Entity* b = box(list, "b", {}, {200.f, 60.f});
    UiLayout layout;
    layout.build(*root->getComponent<Canvas>(), kScreen);
    EXPECT_EQ(layout.nodeOf(list)->rect, (UiRect{{350.f, 380.f}, {650.f, 500.f}}));  // 5 + 40 + 10 + 60 + 5
    EXPECT_EQ(layout.nodeOf(a)->rect, (UiRect{{450.f, 455.f}, {550.f, 495.f}}));
    // Starts one gap below "a", at 455 - 10 = 445, and ends at 385, which leaves the bottom
    // padding of 5 above 380. Children keep their own widths and are centred on x = 500.
    EXPECT_EQ(layout.nodeOf(b)->rect, (UiRect{{400.f, 385.f}, {600.f, 445.f}}));
}

TEST_F(UiLayoutTest, AGridFillsRowsAsWideAsItCanAndCentresThem) {
    Entity* root = canvas("screen", 0);
    Entity* grid = box(root, "grid", {500.f, 500.f}, {350.f, 0.f});
    grid->getComponent<RectTransform>()->pivot = {0.5f, 1.f};
    auto& l = grid->addComponent<ListLayout>();
    // The cells are made with no size of their own, so cellSize alone decides how large they come
    // out.
    l.direction = ListLayout::Direction::Grid;
    l.cellSize = {100.f, 100.f};
    l.spacing = {10.f, 10.f};
    Entity* cells[5];
    for (int i = 0; i < 5; ++i)
        cells[i] = box(grid, "cell" + std::to_string(i), {}, {});
    UiLayout layout;
    layout.build(*root->getComponent<Canvas>(), kScreen);
    // Three columns fit in 350 (3 * 100 + 2 * 10 = 320), centred: 15 on each side; two rows.
    EXPECT_EQ(layout.nodeOf(grid)->rect, (UiRect{{325.f, 290.f}, {675.f, 500.f}}));
    EXPECT_EQ(layout.nodeOf(cells[0])->rect, (UiRect{{340.f, 400.f}, {440.f, 500.f}}));
    EXPECT_EQ(layout.nodeOf(cells[2])->rect, (UiRect{{560.f, 400.f}, {660.f, 500.f}}));
    // The second row starts under the first column at 340, although it holds only two cells: rows
    // are not centred one by one. Its top is 500 - 100 - 10 = 390.
    EXPECT_EQ(layout.nodeOf(cells[3])->rect, (UiRect{{340.f, 290.f}, {440.f, 390.f}}));
}

TEST_F(UiLayoutTest, AScrollListClipsItsContentAndKeepsTheOffsetWithinTheOverflow) {
    Entity* root = canvas("screen", 0);
    Entity* view = box(root, "view", {500.f, 500.f}, {300.f, 200.f});
    auto& scroll = view->addComponent<ScrollRect>();
    Entity* content = view->createChild("content");
    auto& t = content->addComponent<RectTransform>();
    t.anchorMin = {0.f, 1.f};
    t.anchorMax = {1.f, 1.f};
    t.pivot = {0.5f, 1.f};
    t.size = {0.f, 0.f};
    content->addComponent<ListLayout>();
    for (int i = 0; i < 5; ++i)
        box(content, "row" + std::to_string(i), {}, {300.f, 100.f});  // 500 high in a 200 view

    UiLayout layout;
    layout.build(*root->getComponent<Canvas>(), kScreen);
    EXPECT_EQ(scroll.range(), (Vec2{0.f, 300.f}));
    EXPECT_EQ(layout.nodeOf(content)->rect.max.y, 600.f);  // start: tops aligned
    const UiNode* row = layout.nodeOf(content->child(0));
    // The clip is an index into clips(). It is checked first because a negative one would turn
    // into a huge size_t below.
    ASSERT_GE(row->clip, 0);
    EXPECT_EQ(layout.clips()[static_cast<size_t>(row->clip)], layout.nodeOf(view)->rect);
    EXPECT_NE(layout.nodeOf(content->child(1)), nullptr);
    // Row 2 spans 300 to 400 and merely touches the view's lower edge at 400, which does not count
    // as visible.
    EXPECT_EQ(layout.nodeOf(content->child(2)), nullptr);  // out of sight: left out

    scroll.scrollBy({0.f, 120.f});
    layout.build(*root->getComponent<Canvas>(), kScreen);
    EXPECT_EQ(layout.nodeOf(content)->rect.max.y, 720.f);
    // The offset would be 1120, but the build cuts it to the range of 300. The content's top is
    // then at 900 and its bottom at 400, level with the view's.
    scroll.scrollBy({0.f, 1000.f});
    layout.build(*root->getComponent<Canvas>(), kScreen);
    EXPECT_EQ(scroll.offset().y, 300.f);
    EXPECT_EQ(layout.nodeOf(content)->rect.min.y, 400.f);  // bottoms aligned at the end
    EXPECT_FLOAT_EQ(scroll.progress().y, 1.f);

    // Rows removed: the list no longer overflows and goes back to the start.
    for (int i = 0; i < 4; ++i)
        content->child(static_cast<size_t>(i))->setActive(false);
    // One row of 100 in a view of 200 leaves a range of 0, so the old offset of 300 must be
    // dropped.
    layout.build(*root->getComponent<Canvas>(), kScreen);
    EXPECT_EQ(scroll.offset().y, 0.f);
}

}  // namespace
}  // namespace engine
