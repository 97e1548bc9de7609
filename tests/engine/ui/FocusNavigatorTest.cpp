// Keys and the gamepad among the buttons of the topmost open panel.

#include "engine/ui/FocusNavigator.h"

#include "engine/ui/FocusScope.h"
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

}  // namespace
}  // namespace engine
