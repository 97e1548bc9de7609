/*
 * Feeds pointer, key, text and stick events into an Input by hand and checks what it reports.
 * beginFrame() clears what lasts one frame, such as press edges and typed text, while held keys
 * and pointers carry over, so each test calls it between the moments it compares. The last test
 * does the same through an App, where a system supplies the key.
 */
#include "engine/core/Input.h"

#include <gtest/gtest.h>

#include "engine/app/App.h"

namespace engine {
namespace {

TEST(InputTest, PressAndReleaseEdgesLastOneFrame) {
    Input in;
    in.beginFrame();
    in.pointerDown(7, PointerSource::Touch, {10.f, 20.f});
    in.keyDown(Key::W);
    ASSERT_NE(in.pointer(7), nullptr);
    EXPECT_TRUE(in.pointer(7)->pressed);
    EXPECT_TRUE(in.keyPressed(Key::W));

    in.beginFrame();
    EXPECT_TRUE(in.pointer(7)->down);
    EXPECT_FALSE(in.pointer(7)->pressed);
    EXPECT_TRUE(in.keyHeld(Key::W));
    EXPECT_FALSE(in.keyPressed(Key::W));
    in.pointerMove(7, PointerSource::Touch, {30.f, 40.f});
    in.pointerUp(7, {31.f, 41.f});
    in.keyUp(Key::W);
    EXPECT_TRUE(in.pointer(7)->released);
    // Still where the finger first came down, in spite of the move and the lift elsewhere.
    EXPECT_EQ(in.pointer(7)->pressPosition, Vec2(10.f, 20.f));
    EXPECT_TRUE(in.keyReleased(Key::W));

    in.beginFrame();
    EXPECT_EQ(in.pointer(7), nullptr);  // a lifted finger is gone the frame after
    EXPECT_FALSE(in.keyHeld(Key::W));
}

TEST(InputTest, AutoRepeatTypesWithoutPressingAgain) {
    Input in;
    in.beginFrame();
    in.keyDown(Key::Backspace);
    in.beginFrame();
    // The flag marks a repeat from a key that is already held: it counts as typed but gives no new
    // press edge.
    in.keyDown(Key::Backspace, true);
    EXPECT_FALSE(in.keyPressed(Key::Backspace));
    EXPECT_TRUE(in.keyTyped(Key::Backspace));
    in.beginFrame();
    EXPECT_FALSE(in.keyTyped(Key::Backspace));
    EXPECT_TRUE(in.keyHeld(Key::Backspace));
}

TEST(InputTest, TapInsideOneFrameShowsBothEdgesAndMouseStaysForHover) {
    Input in;
    in.beginFrame();
    in.tap({5.f, 6.f});
    // A tap goes through the mouse pointer, which outlives its release, unlike the finger above.
    const Pointer* mouse = in.pointer(Input::kMousePointerId);
    ASSERT_NE(mouse, nullptr);
    EXPECT_TRUE(mouse->pressed);
    EXPECT_TRUE(mouse->released);
    EXPECT_FALSE(mouse->down);
    in.beginFrame();
    ASSERT_NE(in.pointer(Input::kMousePointerId), nullptr);
    EXPECT_FALSE(in.pointer(Input::kMousePointerId)->released);
}

TEST(InputTest, TextCommitEndsCompositionAndClearsNextFrame) {
    Input in;
    in.beginFrame();
    in.setComposition("ni", 9);
    EXPECT_EQ(in.compositionCursor(), 2);  // clamped to the text
    in.commitText("你");
    EXPECT_EQ(in.text(), "你");
    EXPECT_TRUE(in.composition().empty());
    in.beginFrame();
    EXPECT_TRUE(in.text().empty());
}

TEST(InputTest, SticksHaveARoundDeadZoneAndStayInTheUnitCircle) {
    Input in;
    // The left stick's length is about 0.18, short enough to count as rest. The right one's is
    // about 1.414, so both axes are divided by it.
    in.setSticks({0.1f, -0.15f}, {1.f, -1.f});
    EXPECT_EQ(in.leftStick(), Vec2(0.f, 0.f));
    EXPECT_NEAR(in.rightStick().x, 0.7071f, 1e-4f);  // a full diagonal keeps its direction
    EXPECT_NEAR(in.rightStick().y, -0.7071f, 1e-4f);
    in.setSticks({0.6f, 0.f}, {0.f, 1.f});
    // A dead zone of 0.2 gives (0.6 - 0.2) / (1 - 0.2) = 0.5.
    EXPECT_FLOAT_EQ(in.leftStick().x, 0.5f);  // rescaled from the dead zone's edge
    EXPECT_FLOAT_EQ(in.rightStick().y, 1.f);
}

TEST(InputTest, AppClearsEdgesBeforeSystemsPoll) {
    struct Script : FrameSystem {
        Input* input = nullptr;
        int frame = 0;
        bool sawPress = false;
        void pollInput() override {
            if (frame == 0) input->keyDown(Key::Escape);
            ++frame;
        }
        // Remembers a press seen in any frame. If the edges were cleared after polling, the press
        // would be gone before render.
        void render() override { sawPress = sawPress || input->keyPressed(Key::Escape); }
    };
    App app;
    Script script;
    script.input = &app.input();
    app.addSystem(&script);
    app.frame(App::kDefaultFrameTime);
    EXPECT_TRUE(script.sawPress);
    app.frame(App::kDefaultFrameTime);
    // The script sends no second keyDown, so the edge has ended while the key stays held.
    EXPECT_FALSE(app.input().keyPressed(Key::Escape));
    EXPECT_TRUE(app.input().keyHeld(Key::Escape));
}

}  // namespace
}  // namespace engine
