/*
 * Checks how an on-screen stick turns drags, keys and gamepad input into a pair of axes between -1
 * and 1, and when it reports the start and end of a move. The fixture places one stick on a canvas
 * and logs both events into a string, so a test can compare their order and number at once.
 * Pointers are told apart by the id given to down, move and up, and a drag runs through these in
 * that order.
 */
#include "engine/ui/Joystick.h"

#include "tests/engine/ui/UiFixture.h"

namespace engine {
namespace {

class JoystickTest : public testing::UiTest {
protected:
    void SetUp() override {
        // The override replaces the base fixture's SetUp, so that one is called by hand, before
        // the canvas and the stick are built.
        UiTest::SetUp();
        Entity* hud = canvas("hud", 0);
        stick = addStick(hud, "myJoystick", {300.f, 300.f});
        stick->onMoveStart.add([this] { events += "start "; });
        stick->onMoveEnd.add([this] { events += "end "; });
    }
    Joystick* addStick(Entity* parent, const std::string& name, Vec2 at) {
        Entity* e = box(parent, name, at, {240.f, 240.f});
        e->addComponent<Image>();
        auto& j = e->addComponent<Joystick>();
        // With a radius of 100, a drag of 50 reads as 0.5.
        j.radius = 100.f;
        // Off by default here, so the stick stays where it was put and drags are measured from
        // that known centre.
        j.followPress = false;
        e->createChild("handle")->addComponent<RectTransform>().size = {80.f, 80.f};  // centred on the stick
        return &j;
    }
    Joystick* stick = nullptr;
    std::string events;
};

TEST_F(JoystickTest, IsFoundByNameAndReadsTheDragAsTwoAxesUpToFullDeflection) {
    EXPECT_EQ(Joystick::find("myJoystick"), stick);
    EXPECT_EQ(Joystick::find("Joystick2"), nullptr);
    down(7, {300.f, 300.f});
    EXPECT_EQ(events, "");  // held, not yet moved
    move(7, {350.f, 300.f});
    EXPECT_FLOAT_EQ(stick->axisX(), 0.5f);
    EXPECT_FLOAT_EQ(stick->axisY(), 0.f);
    EXPECT_EQ(events, "start ");
    EXPECT_EQ(stick->entity().find("handle")->localPosition().x, 50.f);
    // The drag is 300 long, three times the radius, and still reads as -1.
    move(7, {300.f, 0.f});  // far past the rim: clamped to length 1
    EXPECT_FLOAT_EQ(stick->axisY(), -1.f);
    // 3 / 100 = 0.03 reads as exactly zero and ends the move although the finger is still down.
    move(7, {303.f, 300.f});  // inside the dead zone
    EXPECT_EQ(stick->value(), (Vec2{}));
    EXPECT_EQ(events, "start end ");
    // Leaving the dead zone again starts a second move within the same press, and the release ends
    // it.
    move(7, {300.f, 400.f});
    up(7, {300.f, 400.f});
    EXPECT_EQ(stick->value(), (Vec2{}));
    EXPECT_EQ(events, "start end start end ");
    EXPECT_EQ(stick->entity().find("handle")->localPosition().y, 0.f);
}

TEST_F(JoystickTest, APressOutsideItsConfinedAreaLeavesItAlone) {
    stick->setArea({0.f, 0.f}, {0.5f, 1.f});  // the left half of the screen
    stick->followPress = true;
    down(1, {1500.f, 500.f});
    move(1, {1600.f, 500.f});
    EXPECT_FALSE(stick->held());
    // A press outside the area is not consumed either, so it stays available to others.
    EXPECT_FALSE(ui->consumed(1));
    // Anywhere in the left half takes hold, and the stick jumps under the finger.
    down(2, {700.f, 800.f});
    EXPECT_TRUE(stick->held());
    EXPECT_TRUE(ui->consumed(2));
    EXPECT_EQ(stick->entity().localPosition().xy(), (Vec2{700.f, 800.f}));
    move(2, {700.f, 900.f});
    // The stick's centre is now where the finger landed, so 100 upwards from y = 800 is full
    // deflection.
    EXPECT_FLOAT_EQ(stick->axisY(), 1.f);
    up(2, {700.f, 900.f});
    EXPECT_EQ(stick->entity().localPosition().xy(), (Vec2{300.f, 300.f}));  // back home
}

TEST_F(JoystickTest, TwoSticksFollowTwoFingers) {
    stick->setArea({0.f, 0.f}, {0.5f, 1.f});
    Joystick* second = addStick(world().find("hud"), "Joystick2", {1600.f, 300.f});
    second->setArea({0.5f, 0.f}, {1.f, 1.f});
    EXPECT_EQ(Joystick::find("Joystick2"), second);
    // Both presses arrive in one frame, and so do both moves below, so each stick has to pick out
    // its own pointer id.
    frame([&](Input& in) {
        in.pointerDown(1, PointerSource::Touch, px({300.f, 300.f}));
        in.pointerDown(2, PointerSource::Touch, px({1600.f, 300.f}));
    });
    frame([&](Input& in) {
        in.pointerMove(1, PointerSource::Touch, px({400.f, 300.f}));
        in.pointerMove(2, PointerSource::Touch, px({1600.f, 200.f}));
    });
    EXPECT_EQ(stick->value(), (Vec2{1.f, 0.f}));
    EXPECT_EQ(second->value(), (Vec2{0.f, -1.f}));
    up(1, {400.f, 300.f});
    EXPECT_EQ(stick->value(), (Vec2{}));
    // Letting go of the first finger resets the first stick and leaves the other one deflected.
    EXPECT_EQ(second->value(), (Vec2{0.f, -1.f}));
}

TEST_F(JoystickTest, ADialogAboveTakesThePressInsteadOfTheStick) {
    Entity* dialog = canvas("dialog", 10);
    dialog->createChild("mask")->addComponent<Image>();
    // The press lands on the stick's centre, but the dialog's canvas has order 10 against the
    // hud's 0 and gets it first.
    down(1, {300.f, 300.f});
    EXPECT_FALSE(stick->held());
}

TEST_F(JoystickTest, KeyboardAndGamepadDriveItWhileNoFingerHoldsIt) {
    stick->keyboard = true;
    stick->gamepadStick = 0;
    frame([](Input& in) { in.keyDown(Key::D); });
    EXPECT_EQ(stick->value(), (Vec2{1.f, 0.f}));
    EXPECT_EQ(events, "start ");
    // D is still down from the frame before, so right and up combine. The pair (1, 1) is scaled to
    // length 1, which gives 1 / sqrt(2) = 0.7071 on each axis.
    frame([](Input& in) { in.keyDown(Key::Up); });
    EXPECT_NEAR(stick->axisX(), 0.7071f, 1e-3f);  // diagonals are not faster
    EXPECT_NEAR(stick->axisY(), 0.7071f, 1e-3f);
    frame([](Input& in) {
        in.keyUp(Key::D);
        in.keyUp(Key::Up);
    });
    EXPECT_EQ(events, "start end ");
    frame([](Input& in) { in.setSticks({-1.f, 0.f}, {}); });
    EXPECT_EQ(stick->value(), (Vec2{-1.f, 0.f}));
    // A finger overrides the fallbacks.
    down(3, {300.f, 300.f});
    move(3, {300.f, 350.f});
    // The gamepad stick is still pushed to the left, yet none of it is mixed in: 50 / 100 upwards
    // from the finger is the whole value.
    EXPECT_EQ(stick->value(), (Vec2{0.f, 0.5f}));
    // The other stick takes the right gamepad stick, not the keys.
    Joystick* second = addStick(world().find("hud"), "Joystick2", {1600.f, 300.f});
    // Index 0 reads the first argument of setSticks and index 1 the second.
    second->gamepadStick = 1;
    frame([](Input& in) {
        in.keyDown(Key::W);
        in.setSticks({}, {0.f, 1.f});
    });
    EXPECT_EQ(second->value(), (Vec2{0.f, 1.f}));
}

TEST_F(JoystickTest, HidingItEndsTheMove) {
    down(1, {300.f, 300.f});
    move(1, {350.f, 300.f});
    stick->entity().setActive(false);
    // The end is reported by setActive itself, without waiting for another frame or for the finger
    // to lift.
    EXPECT_EQ(events, "start end ");
    EXPECT_EQ(stick->value(), (Vec2{}));
    EXPECT_FALSE(stick->held());
}

}  // namespace
}  // namespace engine
