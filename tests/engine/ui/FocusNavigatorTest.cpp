// Keys and the gamepad among the buttons of the topmost open panel.

#include "engine/ui/FocusNavigator.h"

#include "engine/ui/FocusScope.h"
#include "engine/ui/ListLayout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "tests/engine/ui/UiFixture.h"

namespace engine {
namespace {

class FocusNavigatorTest : public testing::UiTest {
protected:
    void key(Key k) {
        frame([k](Input& in) { in.keyDown(k); });
        frame([k](Input& in) { in.keyUp(k); });
    }
    // A 3 x 2 grid of buttons with a full-screen background button and a back button.
    Entity* grid(Entity* parent, int (&clicks)[6], int& back, int& background) {
        Entity* panel = parent->createChild("panel");
        auto& scope = panel->addComponent<FocusScope>();
        scope.backButton = "close";
        Entity* bg = box(panel, "bg", {960.f, 540.f}, {1920.f, 1080.f});
        bg->addComponent<Image>();
        bg->addComponent<Button>().addListener([&background] { ++background; });
        for (int i = 0; i < 6; ++i)
            button(panel, "b" + std::to_string(i), {600.f + 300.f * (i % 3), 700.f - 300.f * (i / 3)},
                   {200.f, 100.f}, clicks[i]);
        button(panel, "close", {960.f, 100.f}, {80.f, 80.f}, back);
        return panel;
    }
    Button* focused() const { return ui->focus().focused(); }
    Button* buttonAt(Entity* panel, const char* name) { return panel->find(name)->getComponent<Button>(); }
};

TEST_F(FocusNavigatorTest, ArrowsStepToTheNearestButtonAheadAndEnterPressesIt) {
    int clicks[6] = {};
    int back = 0;
    int background = 0;
    Entity* panel = grid(canvas("screen", 0), clicks, back, background);
    frame();
    EXPECT_EQ(focused(), buttonAt(panel, "b0"));  // the top left one
    EXPECT_FALSE(focused()->focused());           // not drawn until a key is used
    key(Key::Right);
    EXPECT_EQ(focused(), buttonAt(panel, "b0"));
    EXPECT_TRUE(focused()->focused());
    const struct {
        Key key;
        const char* to;
    } steps[] = {{Key::Right, "b1"}, {Key::Right, "b2"}, {Key::Right, "b2"}, {Key::Down, "b5"},
                 {Key::Left, "b4"},  {Key::Up, "b1"},    {Key::Up, "b1"}};
    for (const auto& s : steps) {
        key(s.key);
        EXPECT_EQ(focused(), buttonAt(panel, s.to)) << s.to;
    }
    key(Key::Enter);
    EXPECT_EQ(clicks[1], 1);
    EXPECT_EQ(background, 0);  // the background is no stop on the way
    key(Key::Escape);
    EXPECT_EQ(back, 1);
    tap({5.f, 5.f});  // a pointer hides the frame again
    EXPECT_FALSE(buttonAt(panel, "b1")->focused());
}

TEST_F(FocusNavigatorTest, TheStickStepsOnceAPushAndRepeatsWhileHeld) {
    int clicks[6] = {};
    int back = 0;
    int background = 0;
    Entity* panel = grid(canvas("screen", 0), clicks, back, background);
    frame();
    frame([](Input& in) { in.setSticks({1.f, 0.f}, {}); });  // shows the focus
    frame([](Input& in) { in.setSticks({0.f, 0.f}, {}); });
    frame([](Input& in) { in.setSticks({1.f, 0.f}, {}); });
    EXPECT_EQ(focused(), buttonAt(panel, "b1"));
    frame([](Input& in) { in.setSticks({1.f, 0.1f}, {}); });  // still held: no step yet
    EXPECT_EQ(focused(), buttonAt(panel, "b1"));
    for (int i = 0; i < 30; ++i)
        frame();
    EXPECT_EQ(focused(), buttonAt(panel, "b2"));  // held past the repeat time
}

TEST_F(FocusNavigatorTest, TheTopmostOpenScopeHasTheKeysAndDisabledButtonsAreSkipped) {
    int lowClicks[6] = {};
    int highClicks[6] = {};
    int back = 0;
    int background = 0;
    Entity* low = grid(canvas("low", 0), lowClicks, back, background);
    Entity* high = grid(canvas("high", 5), highClicks, back, background);
    buttonAt(high, "b0")->interactable = false;
    frame();
    EXPECT_EQ(focused(), buttonAt(high, "b1"));
    key(Key::Enter);
    EXPECT_EQ(highClicks[1], 1);
    EXPECT_EQ(lowClicks[1], 0);
    high->setActive(false);
    frame();
    EXPECT_EQ(focused(), buttonAt(low, "b0"));
    low->setActive(false);
    frame();
    EXPECT_EQ(focused(), nullptr);
    // Without an open scope the keys are left to the game.
    frame([](Input& in) { in.keyDown(Key::Escape); });
    EXPECT_TRUE(app->input().keyPressed(Key::Escape));
}

TEST_F(FocusNavigatorTest, AnOpenScopeTakesEscapeAndStartFromTheGame) {
    int clicks[6] = {};
    int back = 0;
    int background = 0;
    grid(canvas("screen", 0), clicks, back, background);
    frame();
    frame([](Input& in) { in.keyDown(Key::Pause); });
    EXPECT_FALSE(app->input().keyPressed(Key::Pause));
    EXPECT_EQ(back, 1);
}

TEST_F(FocusNavigatorTest, StepsPastTheLastRowInSightScrollTheListAndGoOn) {
    // A list of ten 100-high rows showing two, a button below it outside the list.
    Entity* screen = canvas("screen", 0);
    screen->addComponent<FocusScope>();
    Entity* view = box(screen, "view", {500.f, 600.f}, {300.f, 200.f});
    auto& list = view->addComponent<ScrollRect>();
    list.inertia = false;
    Entity* content = view->createChild("content");
    auto& t = content->addComponent<RectTransform>();
    t.anchorMin = {0.f, 1.f};
    t.anchorMax = {1.f, 1.f};
    t.pivot = {0.5f, 1.f};
    content->addComponent<ListLayout>();
    int clicks[10] = {};
    for (int i = 0; i < 10; ++i)
        button(content, "row" + std::to_string(i), {}, {300.f, 100.f}, clicks[i]);
    int below = 0;
    button(screen, "below", {500.f, 200.f}, {200.f, 80.f}, below);
    frame();
    ASSERT_EQ(focused(), content->find("row0")->getComponent<Button>());
    key(Key::Down);  // shows the focus
    key(Key::Down);
    EXPECT_EQ(focused(), content->find("row1")->getComponent<Button>());
    key(Key::Down);  // row 2 is out of sight: the list scrolls a row and the focus follows
    EXPECT_FLOAT_EQ(list.offset().y, 100.f);
    EXPECT_EQ(focused(), content->find("row2")->getComponent<Button>());
    for (int i = 0; i < 7; ++i)
        key(Key::Down);
    EXPECT_EQ(focused(), content->find("row9")->getComponent<Button>());
    EXPECT_FLOAT_EQ(list.offset().y, list.range().y);
    key(Key::Down);  // the end of the list: on to the button below
    EXPECT_EQ(focused(), screen->find("below")->getComponent<Button>());
    key(Key::Up);
    EXPECT_EQ(focused(), content->find("row9")->getComponent<Button>());
    key(Key::Enter);
    EXPECT_EQ(clicks[9], 1);
}

}  // namespace
}  // namespace engine
