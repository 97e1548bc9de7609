/*
 * Drives tweens through an App whose frames are run by hand at a fixed length, so the value after
 * any number of frames can be worked out beforehand. A tween is made by value() or move(), shaped
 * by chained setters, and afterwards addressed through a handle that can pause, resume or kill it.
 * Callbacks write to counters and variables that the tests read between frames. Tests that loop
 * over cases build a new App for each one, so no time or tween carries over.
 */
#include "engine/core/Tween.h"

#include <gtest/gtest.h>

#include "engine/app/App.h"
#include "engine/core/World.h"

namespace engine {
namespace {

// A linear zeroToTen therefore moves by one unit a frame. 0.1 has no exact binary form, so most
// values are compared with a tolerance and tweens are run well past their end.
constexpr float kFrame = 0.1f;
// Lies outside the range of each tween here, so a value that was never written stands out.
constexpr float kUnset = -100.f;

// A value tween from 0 to 10 over one second, watched from the outside.
class Tweens : public ::testing::Test {
protected:
    App app;
    // Refers into app, which has to be declared first because members are initialised in the order
    // of declaration.
    TweenManager& tweens = app.world().tweens();
    float value = kUnset;
    int updates = 0;
    int completions = 0;

    // The callbacks hold this and count in the fixture. A test that sets onUpdate or onComplete
    // again replaces the one given here, so its own callback must do the counting. The ease stays
    // at the default unless the test sets one.
    Tweener zeroToTen(float duration = 1.f) {
        return tweens.value(0.f, 10.f, duration, [this](float v) { value = v; })
            .onUpdate([this] { ++updates; })
            .onComplete([this] { ++completions; });
    }
    void frames(int n) { app.runFrames(n, kFrame); }
};

TEST_F(Tweens, EasingShapesTheProgressAndTheDefaultIsEaseOutQuad) {
    struct Case {
        const char* what;
        // When false, the ease in the row is ignored and the tween keeps its default.
        bool setEase;
        Ease ease;
        int frames;
        float expected;
    };
    // At a fifth, out quad gives 1 - 0.8 * 0.8 = 0.36, so 3.6. In-out quad gives 2 * 0.2 * 0.2 =
    // 0.08 there, so 0.8, and at seven tenths 1 - 2 * 0.3 * 0.3 = 0.82, so 8.2.
    const Case cases[] = {
        {"default, a fifth", false, Ease::Linear, 2, 3.6f},
        {"default, half", false, Ease::Linear, 5, 7.5f},
        {"linear, a fifth", true, Ease::Linear, 2, 2.f},
        {"linear, half", true, Ease::Linear, 5, 5.f},
        {"out quad, half", true, Ease::OutQuad, 5, 7.5f},
        {"in quad, half", true, Ease::InQuad, 5, 2.5f},
        {"in-out quad, a fifth", true, Ease::InOutQuad, 2, 0.8f},
        {"in-out quad, seven tenths", true, Ease::InOutQuad, 7, 8.2f},
        {"past the end", true, Ease::Linear, 15, 10.f},
    };
    for (const auto& c : cases) {
        App app;
        float v = kUnset;
        Tweener t = app.world().tweens().value(0.f, 10.f, 1.f, [&v](float x) { v = x; });
        if (c.setEase) t.setEase(c.ease);
        app.runFrames(c.frames, kFrame);
        EXPECT_NEAR(v, c.expected, 1e-4f) << c.what;
    }
}

TEST_F(Tweens, StartsTheFrameAfterItIsCreatedAndCompletesOnceAfterTheLastUpdate) {
    TweenHandle h = zeroToTen().setEase(Ease::Linear);
    // Creating a tween must not report its start value.
    EXPECT_EQ(value, kUnset);
    frames(9);
    EXPECT_EQ(updates, 9);
    EXPECT_EQ(completions, 0);
    EXPECT_TRUE(tweens.isActive(h));

    int updatesAtCompletion = -1;
    tweens.kill(h);
    h = zeroToTen().setEase(Ease::Linear).onComplete([&] {
        ++completions;
        updatesAtCompletion = updates;
    });
    frames(15);
    EXPECT_EQ(value, 10.f);
    EXPECT_EQ(completions, 1);
    // Equality also shows that no update followed the completion, though further frames were run.
    EXPECT_EQ(updatesAtCompletion, updates);  // the final value is reported before completion
    EXPECT_FALSE(tweens.isActive(h));
    EXPECT_EQ(tweens.activeCount(), 0u);
}

TEST_F(Tweens, ADelayHoldsTheTweenBackWithoutTouchingTheValue) {
    zeroToTen().setEase(Ease::Linear).setDelay(0.25f);
    // Two frames make 0.2 s, which is still short of the 0.25 s delay.
    frames(2);
    EXPECT_EQ(value, kUnset);
    EXPECT_EQ(updates, 0);
    frames(1);  // 0.05 s of this frame is left over for the tween
    EXPECT_NEAR(value, 0.5f, 1e-4f);
    frames(10);
    EXPECT_EQ(value, 10.f);
    EXPECT_EQ(completions, 1);
}

TEST_F(Tweens, LoopsRestartOrGoBackAndForth) {
    struct Case {
        const char* what;
        int loops;
        LoopType type;
        int frames;
        float expected;
        int completions;
    };
    // The count is the total number of runs, not of extra ones, and -1 never ends. After 113
    // frames, 11.3 s, eleven runs are over and the twelfth goes backwards, so the value is 10 - 3
    // = 7. After 105 frames a restarting tween is halfway through its eleventh run, at 5.
    const Case cases[] = {
        {"restart, second loop", 2, LoopType::Restart, 15, 5.f, 0},
        {"restart, done", 2, LoopType::Restart, 25, 10.f, 1},
        {"yoyo, on the way back", 2, LoopType::Yoyo, 12, 8.f, 0},
        {"yoyo, two loops end at the start", 2, LoopType::Yoyo, 25, 0.f, 1},
        {"yoyo, three loops end at the end", 3, LoopType::Yoyo, 35, 10.f, 1},
        {"restart for ever", -1, LoopType::Restart, 105, 5.f, 0},
        {"yoyo for ever, odd loop", -1, LoopType::Yoyo, 113, 7.f, 0},
        {"zero loops mean one", 0, LoopType::Restart, 15, 10.f, 1},
    };
    for (const auto& c : cases) {
        App app;
        float v = kUnset;
        int done = 0;
        app.world()
            .tweens()
            .value(0.f, 10.f, 1.f, [&v](float x) { v = x; })
            .setEase(Ease::Linear)
            .setLoops(c.loops, c.type)
            .onComplete([&done] { ++done; });
        app.runFrames(c.frames, kFrame);
        EXPECT_NEAR(v, c.expected, 1e-3f) << c.what;
        EXPECT_EQ(done, c.completions) << c.what;
    }
}

TEST_F(Tweens, KillingEndsAtOnceWithOrWithoutCompleting) {
    struct Case {
        bool complete;
        float expected;
        int completions;
    };
    for (const Case c : {Case{false, 3.f, 0}, Case{true, 10.f, 1}}) {
        App app;
        float v = kUnset;
        int done = 0;
        int updated = 0;
        TweenHandle h = app.world()
                            .tweens()
                            .value(0.f, 10.f, 1.f, [&v](float x) { v = x; })
                            .setEase(Ease::Linear)
                            .onUpdate([&updated] { ++updated; })
                            .onComplete([&done] { ++done; });
        app.runFrames(3, kFrame);
        // kill clears the handle it is given, so a copy is needed to ask about the dead tween
        // afterwards.
        TweenHandle copy = h;
        app.world().tweens().kill(h, c.complete);
        EXPECT_FALSE(h) << c.complete;
        EXPECT_FALSE(app.world().tweens().isActive(copy)) << c.complete;
        EXPECT_NEAR(v, c.expected, 1e-4f) << c.complete;
        app.runFrames(5, kFrame);
        EXPECT_NEAR(v, c.expected, 1e-4f) << c.complete;
        // Completing through kill writes the final value and calls onComplete but not onUpdate, so
        // the count stays at the three frames that ran.
        EXPECT_EQ(updated, 3) << c.complete;
        EXPECT_EQ(done, c.completions) << c.complete;
        app.world().tweens().kill(copy, true);  // a second kill does nothing
        EXPECT_EQ(done, c.completions) << c.complete;
    }
}

TEST_F(Tweens, AYoyoMoveKilledBeforeItStartsCompletesWhereItBegan) {
    Entity* e = app.world().createEntity("e");
    e->setPosition({1, 2});
    // Two yoyo runs end where they began, but the delay of 1 s means that the start has not been
    // recorded after 0.2 s. Completing now has to take the entity's current position, (1, 2), as
    // that start.
    TweenHandle h = tweens.move(e->ref(), {5, 5}, 1.f).setDelay(1.f).setLoops(2, LoopType::Yoyo);
    frames(2);
    tweens.kill(h, true);
    EXPECT_FLOAT_EQ(e->position().x, 1.f);
    EXPECT_FLOAT_EQ(e->position().y, 2.f);
}

TEST_F(Tweens, ATweenMayKillItselfFromItsOwnUpdate) {
    // Declared on its own because the callback captures it by reference and needs the handle
    // assigned below. The kill then happens while the manager is still updating this very tween.
    TweenHandle h;
    h = zeroToTen().setEase(Ease::Linear).onUpdate([&] {
        ++updates;
        if (updates == 2) tweens.kill(h);
    });
    frames(5);
    EXPECT_EQ(updates, 2);
    EXPECT_EQ(completions, 0);
    EXPECT_NEAR(value, 2.f, 1e-4f);
    EXPECT_EQ(tweens.activeCount(), 0u);
}

TEST_F(Tweens, PausingHoldsTheValueAndPlayGoesOnFromThere) {
    TweenHandle h = zeroToTen().setEase(Ease::Linear);
    frames(3);
    tweens.pause(h);
    EXPECT_TRUE(tweens.isActive(h));
    EXPECT_FALSE(tweens.isPlaying(h));
    frames(5);
    EXPECT_NEAR(value, 3.f, 1e-4f);
    EXPECT_EQ(updates, 3);
    tweens.play(h);
    EXPECT_TRUE(tweens.isPlaying(h));
    frames(1);
    // The five paused frames do not count: three before the pause and one after it give 4.
    EXPECT_NEAR(value, 4.f, 1e-4f);
}

TEST_F(Tweens, GameTimeTweensStopAtTimeScaleZeroWhileRealTimeOnesRun) {
    float real = kUnset;
    int realDone = 0;
    zeroToTen().setEase(Ease::Linear);
    tweens.value(0.f, 10.f, 1.f, [&](float v) { real = v; })
        .setEase(Ease::Linear)
        .setRealtime()
        .onComplete([&] { ++realDone; });
    frames(2);
    app.world().time.timeScale = 0.f;
    // Ten frames of real time take the second tween past its one second, while the first gains
    // nothing and stays at 2.
    frames(10);
    EXPECT_NEAR(value, 2.f, 1e-4f);
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(real, 10.f);
    EXPECT_EQ(realDone, 1);
    app.world().time.timeScale = 1.f;
    frames(3);
    EXPECT_NEAR(value, 5.f, 1e-4f);
}

TEST_F(Tweens, DestroyingTheOwnerKillsTheTweenWithoutCompleting) {
    // A paused tween is not advanced, so the manager has to notice the lost owner without relying
    // on the tween's own progress.
    for (bool paused : {false, true}) {
        App app;
        Entity* owner = app.world().createEntity("owner");
        int updated = 0;
        int done = 0;
        TweenHandle h = app.world()
                            .tweens()
                            .value(0.f, 1.f, 1.f, [](float) {})
                            .setOwner(owner->ref())
                            .onUpdate([&updated] { ++updated; })
                            .onComplete([&done] { ++done; });
        app.runFrames(2, kFrame);
        if (paused) app.world().tweens().pause(h);
        owner->destroy();
        app.runFrames(1, kFrame);  // the owner is still there during this frame
        // Taken after the frame in which the owner goes, since the tween may still update during
        // it.
        const int updatesAtDestruction = updated;
        app.runFrames(15, kFrame);
        EXPECT_EQ(updated, updatesAtDestruction) << "paused " << paused;
        EXPECT_EQ(done, 0) << "paused " << paused;
        EXPECT_FALSE(app.world().tweens().isActive(h)) << "paused " << paused;
        EXPECT_EQ(app.world().tweens().activeCount(), 0u) << "paused " << paused;
    }
}

TEST_F(Tweens, AMoveTweenTravelsInWorldSpaceFromWhereItStarts) {
    Entity* parent = app.world().createEntity("parent");
    // With the parent moved and turned, local and world positions differ, so a tween that wrote
    // its target as a local position would miss these values.
    parent->setLocalPosition({100, 0});
    parent->setLocalRotation(90);
    Entity* e = parent->createChild("e");
    e->setPosition({0, 0});
    TweenHandle h = tweens.move(e->ref(), {4, 8}, 1.f).setEase(Ease::Linear).setDelay(0.2f);
    frames(1);
    e->setPosition({2, 0});  // the tween has not started yet: it will begin from here
    frames(6);               // the delay ends with the next frame, then half a second
    // Half of the way from (2, 0) to (4, 8) is (3, 4). Had the start been taken when the tween was
    // made, at (0, 0), x would be 2.
    EXPECT_NEAR(e->position().x, 3.f, 1e-3f);
    EXPECT_NEAR(e->position().y, 4.f, 1e-3f);
    frames(10);
    EXPECT_NEAR(e->position().x, 4.f, 1e-3f);
    EXPECT_NEAR(e->position().y, 8.f, 1e-3f);
    EXPECT_FALSE(tweens.isActive(h));
}

TEST_F(Tweens, AMoveTweenEndsQuietlyWhenItsTargetIsDestroyed) {
    Entity* e = app.world().createEntity("e");
    int done = 0;
    // No owner is set, so losing the target must be enough to end the tween.
    TweenHandle h = tweens.move(e->ref(), {4, 8}, 1.f).onComplete([&] { ++done; });
    frames(2);
    e->destroy();
    frames(3);
    EXPECT_FALSE(tweens.isActive(h));
    EXPECT_EQ(done, 0);
}

TEST_F(Tweens, AHandleGoesStaleWhenItsSlotIsReused) {
    TweenHandle first = zeroToTen();
    TweenHandle copy = first;
    tweens.kill(first);
    TweenHandle second = tweens.value(0.f, 1.f, 1.f, [](float) {});
    // Stops the test if the slot was not reused, because the stale handle would then prove
    // nothing.
    ASSERT_EQ(second.index, copy.index);
    EXPECT_FALSE(tweens.isActive(copy));
    // The copy has the same index as the new tween, so the handle needs more than the index to be
    // told apart, and the pause must not reach the new one.
    tweens.pause(copy);
    EXPECT_TRUE(tweens.isPlaying(second));
}

TEST_F(Tweens, CallbacksMayStartNewTweens) {
    float chained = kUnset;
    zeroToTen(0.2f).onComplete([&] {
        ++completions;
        // Adds a tween from inside the manager's own update, which must cope with its collection
        // growing at that moment.
        tweens.value(10.f, 20.f, 0.2f, [&](float v) { chained = v; }).setEase(Ease::Linear);
    });
    frames(2);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(chained, kUnset);  // a tween starts the frame after it is made
    // In float, 0.1f + 0.1f is exactly 0.2f, so two frames are enough to reach the end.
    frames(2);
    EXPECT_EQ(chained, 20.f);
}

}  // namespace
}  // namespace engine
