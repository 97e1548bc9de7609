/*
 * Drives an Animator through its text-described states and checks which clip and frame it leaves
 * in the Sprite beside it. The fixture writes three strips and fills in the description, and
 * start() then runs a frame of zero length, so a test that changes the description does so before
 * calling it. After that, state changes come from SetBool, SetTrigger, Play or an exit, while
 * frame(dt) moves the playback on. Broken descriptions and one read from a template are covered as
 * well.
 */
#include "engine/render/Animator.h"

#include <gtest/gtest.h>

#include "engine/core/Template.h"
#include "engine/render/RenderComponents.h"
#include "tests/engine/render/RenderFixture.h"

namespace engine::render_testing {
namespace {

// idle: 2 frames at 4 per second; run: 4 frames at the strip's 8; die: 3 frames, played once.
class AnimatorTest : public RenderTest {
protected:
    AnimatorTest() {
        picture("Monster/idle", 40, 10, 2, 4.f);
        picture("Monster/run", 80, 10, 4, 8.f);
        picture("Monster/die", 60, 10, 3, 6.f);
        Entity* e = world().createEntity("monster");
        sprite_ = &e->addComponent<Sprite>();
        animator_ = &e->addComponent<Animator>();
        // States and clips are matched by position, so both lists need the same length and order.
        // The first state is the one played at the start.
        animator_->states = {"idle", "run", "die"};
        animator_->clips = {"Monster/idle", "Monster/run", "Monster/die"};
        animator_->once = {"die"};
        // The trigger's name stands before the arrow and its target state after it. A bool names
        // two states, the one for true and then the one for false.
        animator_->triggers = {"die>die"};
        animator_->bools = {"isRun>run|idle"};
    }
    // Only the first frame wakes the animator: the fields above are set by then.
    void start() { frame(0.f); }

    Sprite* sprite_ = nullptr;
    Animator* animator_ = nullptr;
};

TEST_F(AnimatorTest, PlaysTheFirstStateAndLoopsAtTheStripRate) {
    start();
    EXPECT_EQ(animator_->currentState(), "idle");
    EXPECT_EQ(sprite_->sprite, "Monster/idle");
    const int expected[] = {1, 0, 1, 0};  // a frame every 0.25 s, two frames
    for (int f : expected) {
        frame(0.25f);
        EXPECT_EQ(sprite_->frame, f);
    }
}

TEST_F(AnimatorTest, SpeedScalesPlaybackAndPauseStopsIt) {
    start();
    animator_->speed = 2.f;
    // At double speed, 4 frames a second become 8, so 0.125 s is exactly one frame.
    frame(0.125f);
    EXPECT_EQ(sprite_->frame, 1);
    world().time.timeScale = 0.f;
    frame(1.f);
    EXPECT_EQ(sprite_->frame, 1);
}

TEST_F(AnimatorTest, BoolsSwitchBetweenTheirStatesAndTriggersWin) {
    start();
    animator_->SetBool("isRun", true);
    // The switch shows at once, with no frame run between the call and the check.
    EXPECT_EQ(animator_->currentState(), "run");
    EXPECT_EQ(sprite_->sprite, "Monster/run");
    EXPECT_TRUE(animator_->GetBool("isRun"));
    frame(0.25f);
    EXPECT_EQ(sprite_->frame, 2);  // 8 per second
    animator_->SetBool("isRun", false);
    EXPECT_EQ(animator_->currentState(), "idle");
    // A newly entered state begins at frame 0, whatever frame the previous one had reached.
    EXPECT_EQ(sprite_->frame, 0);

    animator_->SetTrigger("die");
    EXPECT_EQ(animator_->currentState(), "die");
    animator_->SetBool("isRun", true);  // a bool does not undo the death
    EXPECT_EQ(animator_->currentState(), "die");
    // Two seconds would be 12 frames at 6 per second, but a state played once stops at index 2.
    frame(2.f);
    EXPECT_EQ(sprite_->frame, 2);  // held on the last frame

    // A trigger missing from the description is ignored and leaves the state alone.
    animator_->SetTrigger("unknown");
    EXPECT_EQ(animator_->currentState(), "die");
}

TEST_F(AnimatorTest, AOnceStateWithAnExitGoesThereAfterItsLastFrame) {
    animator_->exits = {"die>idle"};
    start();
    animator_->SetTrigger("die");
    frame(0.4f);  // 3 frames at 6 per second: the last one shows until 0.5 s
    EXPECT_EQ(animator_->currentState(), "die");
    EXPECT_EQ(sprite_->frame, 2);
    // The total is now 0.6 s, past the 0.5 s that the three frames last, so the exit is taken.
    frame(0.2f);
    EXPECT_EQ(animator_->currentState(), "idle");
    EXPECT_EQ(sprite_->frame, 0);
}

// A headless run that draws nothing still plays its animations, since rules wait on their exits.
TEST_F(AnimatorTest, WithoutDrawingNothingIsSubmittedAndTheStatesStillRunToTheirExits) {
    // Switching drawing off stops submission only; the timings below match those of the exit test
    // that draws.
    app().renderer().setDrawing(false);
    animator_->exits = {"die>idle"};
    start();
    animator_->SetTrigger("die");
    frame(0.4f);
    EXPECT_EQ(sprite_->frame, 2);
    frame(0.2f);
    EXPECT_EQ(animator_->currentState(), "idle");
    EXPECT_EQ(backend().framesSubmitted(), 0);
    EXPECT_TRUE(drawn().quads.empty());

    app().renderer().setDrawing(true);
    frame();
    EXPECT_EQ(backend().framesSubmitted(), 1);
    // The monster's sprite is the one thing in the scene that draws.
    EXPECT_EQ(drawn().quads.size(), 1u);
}

TEST_F(AnimatorTest, AnExitFromALoopingStateIsABrokenDescription) {
    // "run" is not listed as played once, so it has no last frame after which an exit could be
    // taken.
    animator_->exits = {"run>idle"};
    start();
    EXPECT_FALSE(animator_->valid());
}

TEST_F(AnimatorTest, RestartFirstStateBeginsAgainFromItsFirstFrame) {
    start();
    animator_->SetBool("isRun", true);
    frame(0.25f);
    animator_->restartFirstState();
    EXPECT_EQ(animator_->currentState(), "idle");
    EXPECT_EQ(sprite_->frame, 0);
    EXPECT_EQ(sprite_->sprite, "Monster/idle");
    // Play reports whether the state exists, so callers can tell an unknown name.
    EXPECT_TRUE(animator_->Play("run"));
    EXPECT_FALSE(animator_->Play("fly"));
}

TEST_F(AnimatorTest, ABrokenDescriptionDisablesTheAnimator) {
    struct Case {
        std::vector<std::string> triggers;
        std::vector<std::string> bools;
        std::vector<std::string> clips;
    };
    const Case cases[] = {
        {{"die>nowhere"}, {}, {"a", "b", "c"}},  // trigger to an unknown state
        {{"die"}, {}, {"a", "b", "c"}},          // no arrow
        {{}, {"isRun>run"}, {"a", "b", "c"}},    // bool without its false state
        {{}, {}, {"a", "b"}},                    // a clip missing
    };
    for (const Case& c : cases) {
        Entity* e = world().createEntity("broken");
        e->addComponent<Sprite>();
        auto& a = e->addComponent<Animator>();
        a.states = {"idle", "run", "die"};
        a.clips = c.clips;
        a.triggers = c.triggers;
        a.bools = c.bools;
        EXPECT_FALSE(a.valid());
        EXPECT_EQ(a.currentState(), "");
        // With no valid description these calls must do nothing harmful, and the frame after them
        // must still run with the component in the world.
        a.SetTrigger("die");
        a.restartFirstState();
        frame();
    }
}

TEST_F(AnimatorTest, DescribedInATemplate) {
    // Registration comes first because the template refers to component types by name.
    registerRenderComponents();
    auto parsed = parseTemplate(R"({"name": "enemy", "components": [
        {"type": "Sprite", "sortingLayer": "Monster", "sortingOrder": 3},
        {"type": "Animator", "states": ["walk", "die"], "clips": ["Monster/run", "Monster/die"],
         "fps": [4, 6], "once": ["die"], "triggers": ["die>die"], "speed": 0.5}]})",
                                "enemy.json");
    ASSERT_TRUE(parsed.def) << parsed.error;
    Entity& e = *world().adopt(buildEntity(*parsed.def));
    auto* a = e.getComponent<Animator>();
    ASSERT_NE(a, nullptr);
    // The first state is expected to be current as soon as the entity is adopted, before a frame
    // has run.
    EXPECT_EQ(a->currentState(), "walk");
    // The template's fps of 4 takes precedence over the strip's own 8, which would have moved two
    // frames on in this time.
    frame(0.5f);  // 4 per second at half speed: one frame on
    EXPECT_EQ(e.getComponent<Sprite>()->frame, 1);
    EXPECT_EQ(e.getComponent<Sprite>()->sortingOrder, 3);
}

}  // namespace
}  // namespace engine::render_testing
