/*
 * Drives buttons, scroll lists and input fields with scripted pointer, wheel, key and text events
 * and checks who reacts. Events are queued as a callback that the fixture runs in the next frame's
 * input step, so each tap, press, move or release costs one frame and the order of calls is the
 * order of the gesture. Positions are canvas units with y up, which the fixture turns into pixels.
 * Two derived fixtures add a five-row list and a four-character text field, built after the base
 * SetUp has made the world.
 */
#include "engine/ui/InputField.h"
#include "engine/ui/ListLayout.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "tests/engine/ui/UiFixture.h"

namespace engine {
namespace {

class UiInputTest : public testing::UiTest {};

TEST_F(UiInputTest, ATapGoesToTheTopmostCanvasOnlyWhateverOrderTheyWereMadeIn) {
    int lowClicks = 0;
    int highClicks = 0;
    Entity* high = canvas("high", 5);
    button(high, "b", {500.f, 500.f}, {200.f, 100.f}, highClicks);
    Entity* low = canvas("low", 2);
    button(low, "b", {500.f, 500.f}, {200.f, 100.f}, lowClicks);
    tap({500.f, 500.f});
    EXPECT_EQ(highClicks, 1);
    EXPECT_EQ(lowClicks, 0);

    // Lowering the top canvas below the other hands the spot over.
    high->getComponent<Canvas>()->sortingOrder = 1;
    tap({500.f, 500.f});
    EXPECT_EQ(lowClicks, 1);
    EXPECT_EQ(highClicks, 1);

    // Beside the upper button the lower one still answers: only what catches pointers blocks.
    high->getComponent<Canvas>()->sortingOrder = 5;
    // 600 wide about x = 500 spans 200 to 800, while the upper button covers 400 to 600. A tap at
    // 750 therefore meets only the lower one.
    low->find("b")->getComponent<RectTransform>()->size = {600.f, 100.f};
    tap({750.f, 500.f});
    EXPECT_EQ(lowClicks, 2);
}

TEST_F(UiInputTest, WithinACanvasLaterSiblingsAndChildrenLieOnTop) {
    int under = 0;
    int over = 0;
    int child = 0;
    Entity* screen = canvas("screen", 0);
    button(screen, "under", {500.f, 500.f}, {400.f, 400.f}, under);
    Button& top = button(screen, "over", {500.f, 500.f}, {200.f, 200.f}, over);
    button(&top.entity(), "child", {100.f, 100.f}, {50.f, 50.f}, child);  // centred in "over"
    // Each tap leaves the rect above it: 500 is inside the child (475 to 525), 550 only inside
    // "over" (400 to 600) and "under", and 350 only inside "under" (300 to 700). A click that also
    // went through to what lies beneath would raise a count above 1.
    tap({500.f, 500.f});
    tap({550.f, 550.f});
    tap({350.f, 350.f});
    EXPECT_EQ(child, 1);
    EXPECT_EQ(over, 1);
    EXPECT_EQ(under, 1);
}

TEST_F(UiInputTest, ADialogsBackgroundBlocksTheScreenBelow) {
    int menuClicks = 0;
    Entity* menu = canvas("menu", 1);
    button(menu, "play", {960.f, 540.f}, {300.f, 100.f}, menuClicks);
    Entity* dialog = canvas("dialog", 2);
    Entity* mask = dialog->createChild("mask");  // fills the screen
    mask->addComponent<Image>().alpha = 0.5f;
    tap({960.f, 540.f});
    EXPECT_EQ(menuClicks, 0);
    // The image is still drawn but no longer catches pointers, so the tap falls through to the
    // menu.
    mask->getComponent<Image>()->raycastTarget = false;
    tap({960.f, 540.f});
    EXPECT_EQ(menuClicks, 1);
    dialog->setActive(false);
    // Switched back on so that only the inactive canvas can explain why the next tap gets through.
    mask->getComponent<Image>()->raycastTarget = true;
    tap({960.f, 540.f});
    EXPECT_EQ(menuClicks, 2);
}

TEST_F(UiInputTest, AClickNeedsPressAndReleaseOverTheSameInteractableButton) {
    int clicks = 0;
    Entity* screen = canvas("screen", 0);
    Button& b = button(screen, "b", {500.f, 500.f}, {200.f, 100.f}, clicks);

    down(kMouse, {500.f, 500.f});
    EXPECT_TRUE(b.held());
    EXPECT_TRUE(ui->consumed(Input::kMousePointerId));
    EXPECT_EQ(b.tint(), b.pressedColor);
    // The button spans x 400 to 600, so 900 is well off it. The release happens there too, which
    // is why no click follows.
    move(kMouse, {900.f, 500.f});
    EXPECT_FALSE(b.held());  // dragged off: the tint lets go
    up(kMouse, {900.f, 500.f});
    EXPECT_EQ(clicks, 0);

    // Pressed beside the button and released over it: no click either.
    down(kMouse, {900.f, 500.f});
    up(kMouse, {500.f, 500.f});
    EXPECT_EQ(clicks, 0);

    b.interactable = false;
    tap({500.f, 500.f});
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(b.tint(), b.disabledColor);
    b.interactable = true;
    tap({500.f, 500.f});
    EXPECT_EQ(clicks, 1);
}

TEST_F(UiInputTest, TwoFingersPressTwoButtonsAtOnce) {
    int left = 0;
    int right = 0;
    Entity* screen = canvas("screen", 0);
    button(screen, "left", {300.f, 300.f}, {200.f, 200.f}, left);
    button(screen, "right", {1600.f, 300.f}, {200.f, 200.f}, right);
    // Both presses share one callback because the fixture runs a single one per frame. The fingers
    // then lift in the opposite order, so a click must follow the finger's id and not the order of
    // pressing.
    frame([&](Input& in) {
        in.pointerDown(1, PointerSource::Touch, px({300.f, 300.f}));
        in.pointerDown(2, PointerSource::Touch, px({1600.f, 300.f}));
    });
    up(2, {1600.f, 300.f});
    EXPECT_EQ(right, 1);
    EXPECT_EQ(left, 0);
    up(1, {300.f, 300.f});
    EXPECT_EQ(left, 1);
}

class ScrollInputTest : public UiInputTest {
protected:
    // The view covers x 350 to 650 and y 400 to 600. Five rows of 100 make 500 units of content,
    // which leaves 300 to scroll. At offset 0, row 0 lies at 500 to 600 and row 1 at 400 to 500.
    void SetUp() override {
        UiInputTest::SetUp();
        Entity* screen = canvas("screen", 0);
        Entity* view = box(screen, "view", {500.f, 500.f}, {300.f, 200.f});
        scroll = &view->addComponent<ScrollRect>();
        scroll->inertia = false;
        Entity* content = view->createChild("content");
        auto& t = content->addComponent<RectTransform>();
        t.anchorMin = {0.f, 1.f};
        t.anchorMax = {1.f, 1.f};
        t.pivot = {0.5f, 1.f};
        // The width comes from the anchors and the height from the list layout, so neither is
        // given here.
        t.size = {};
        content->addComponent<ListLayout>();
        for (int i = 0; i < 5; ++i) {
            // Names the array element itself, so the lambda's reference stays valid after the
            // loop; capturing i by reference would not.
            int& count = clicks[i];
            Entity* row = box(content, "row", {}, {300.f, 100.f});
            row->addComponent<Image>();
            row->addComponent<Button>().addListener([&count] { ++count; });
        }
        // Lays the rows out before a test sends its first event.
        frame();
    }
    ScrollRect* scroll = nullptr;
    int clicks[5] = {};
};

TEST_F(ScrollInputTest, ADragScrollsTheListWithoutClickingTheRowItStartedOn) {
    // 450 lies in row 1, and the 80 units of upward drag become the offset one for one.
    down(kMouse, {500.f, 450.f});
    move(kMouse, {500.f, 530.f});
    up(kMouse, {500.f, 530.f});
    EXPECT_FLOAT_EQ(scroll->offset().y, 80.f);
    for (int c : clicks)
        EXPECT_EQ(c, 0);
    // Rows answer taps where they now are: row 1 moved up to 480-580.
    tap({500.f, 500.f});
    EXPECT_EQ(clicks[1], 1);
}

TEST_F(ScrollInputTest, AShortWobbleIsStillATap) {
    down(kMouse, {500.f, 550.f});
    // Five units on each axis must stay under the drag threshold, so the press remains a click on
    // row 0 and the offset stays exactly 0.
    move(kMouse, {505.f, 555.f});
    up(kMouse, {505.f, 555.f});
    EXPECT_EQ(clicks[0], 1);
    EXPECT_EQ(scroll->offset().y, 0.f);
}

TEST_F(ScrollInputTest, TheWheelOverTheListScrollsItWithinItsEnds) {
    frame([&](Input& in) {
        in.pointerMove(Input::kMousePointerId, PointerSource::Mouse, px({500.f, 500.f}));
        in.addWheel({0.f, -2.f});  // towards the player: further down the list
    });
    frame();
    EXPECT_FLOAT_EQ(scroll->offset().y, 2 * scroll->wheelStep);
    // No pointer move is needed: the mouse still rests over the list from the earlier frame. The
    // large step must stop at 300, the content's 500 less the view's 200.
    frame([&](Input& in) { in.addWheel({0.f, -20.f}); });
    frame();
    EXPECT_FLOAT_EQ(scroll->offset().y, 300.f);
    // Outside the list the wheel does nothing.
    frame([&](Input& in) {
        // A positive wheel would scroll back towards the start. The list stands at its far end, so
        // a wheel wrongly obeyed would show as a smaller offset.
        in.pointerMove(Input::kMousePointerId, PointerSource::Mouse, px({1500.f, 500.f}));
        in.addWheel({0.f, 5.f});
    });
    frame();
    EXPECT_FLOAT_EQ(scroll->offset().y, 300.f);
}

TEST_F(ScrollInputTest, AFlickKeepsGlidingOnRealTimeWhileTheGameIsPaused) {
    world().time.timeScale = 0.f;
    scroll->inertia = true;
    down(kMouse, {500.f, 420.f});
    // Two moves in successive frames give the drag a speed to carry on with after the release.
    move(kMouse, {500.f, 440.f});
    move(kMouse, {500.f, 470.f});
    up(kMouse, {500.f, 470.f});
    const float released = scroll->offset().y;
    for (int i = 0; i < 10; ++i)
        frame();
    EXPECT_GT(scroll->offset().y, released);
    EXPECT_LE(scroll->offset().y, 300.f);
}

class InputFieldTest : public UiInputTest {
protected:
    // Nothing hands the field its two text children, so it has to find them itself.
    void SetUp() override {
        UiInputTest::SetUp();
        Entity* screen = canvas("screen", 0);
        Entity* e = box(screen, "phone", {500.f, 500.f}, {400.f, 80.f});
        e->addComponent<Image>();
        field = &e->addComponent<InputField>();
        field->characterLimit = 4;
        shown = &e->createChild("Text")->addComponent<Text>();
        hint = e->createChild("Placeholder");
        hint->addComponent<Text>().text = "请输入";
        field->onEndEdit.add([this](const std::string& t) { ended.push_back(t); });
    }
    InputField* field = nullptr;
    Text* shown = nullptr;
    Entity* hint = nullptr;
    std::vector<std::string> ended;
};

TEST_F(InputFieldTest, ATapFocusesItThenTypedAndImeTextGoInUpToTheLimit) {
    frame([&](Input& in) { in.commitText("x"); });  // not focused: ignored
    EXPECT_EQ(field->text, "");
    tap({500.f, 500.f});
    ASSERT_TRUE(field->focused());
    frame([&](Input& in) { in.commitText("张三"); });
    EXPECT_TRUE(app->input().textInputWanted());  // the IME is asked for while focused
    frame([&](Input& in) { in.setComposition("li", 2); });
    EXPECT_EQ(shown->text, "张三li");  // the unfinished conversion shows but is not entered
    EXPECT_FALSE(hint->activeSelf());
    // Two characters are in and three arrive, so only two more fit under the limit of 4. Each
    // takes three bytes in UTF-8, so the limit counts characters, not bytes; Backspace likewise
    // removes a whole one.
    frame([&](Input& in) { in.commitText("李四五"); });
    EXPECT_EQ(field->text, "张三李四");  // cut at four characters, never inside one
    frame([&](Input& in) {
        in.keyDown(Key::Backspace);
        in.keyUp(Key::Backspace);
    });
    EXPECT_EQ(field->text, "张三李");
    frame([&](Input& in) { in.keyDown(Key::Enter); });
    EXPECT_FALSE(field->focused());
    EXPECT_EQ(ended, std::vector<std::string>{"张三李"});
}

TEST_F(InputFieldTest, PressingElsewhereEndsTheEdit) {
    tap({500.f, 500.f});
    ASSERT_TRUE(field->focused());
    // Far outside the field, which spans 300 to 700 by 460 to 540. The end is reported once even
    // though nothing was typed.
    tap({1500.f, 900.f});
    EXPECT_FALSE(field->focused());
    EXPECT_EQ(ended.size(), 1u);
}

TEST_F(InputFieldTest, NumbersOnlyAndPasswordsShowAsStars) {
    field->contentType = InputField::ContentType::Integer;
    field->characterLimit = 11;
    // The hyphen and the space are dropped before the limit applies: 13 characters hold 11 digits,
    // and all 11 fit. Cutting first would lose the last two.
    field->insert("138-0013 8000");
    EXPECT_EQ(field->text, "13800138000");
    field->contentType = InputField::ContentType::Password;
    field->setText("密码ab");
    // The shown text is refreshed by a frame, not by setText. Two Chinese and two Latin characters
    // give four stars, one per character whatever its byte length.
    frame();
    EXPECT_EQ(shown->text, "****");
    field->setText("");
    frame();
    EXPECT_TRUE(hint->activeSelf());
}

}  // namespace
}  // namespace engine
