/*
 * Drives an App frame by frame and checks what runs, how often and in which order. TracingSystem
 * and TracingComponent append the name of each callback to one shared trace and count the steps
 * and updates they get, so a test can compare a whole frame with an expected list or just the
 * totals. The other tests cover scaled and paused time, the cap on fixed steps after a long frame,
 * stopping on a condition or on quit, and which App is current when two are nested.
 */
#include "engine/app/App.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace engine {
namespace {

// One list for the whole program, filled by systems, components, the sequence and the tween alike,
// so that their relative order shows. It keeps its entries between tests, so a test that reads it
// must clear it first.
std::vector<std::string>& trace() {
    static std::vector<std::string> entries;
    return entries;
}

class TracingSystem : public FrameSystem {
public:
    int fixedSteps = 0;
    float lastStep = 0.f;
    // The test puts a destroyed entity here; lateFrame() then records whether the reference has
    // already gone dead, which fixes destruction before the late part of the frame.
    EntityRef doomed;
    bool doomedGoneByLateFrame = false;

    void pollInput() override { trace().push_back("pollInput"); }
    void fixedStep(float dt) override {
        ++fixedSteps;
        lastStep = dt;
        trace().push_back("fixedStep");
    }
    void afterFixedStep() override { trace().push_back("afterFixedStep"); }
    void poll() override { trace().push_back("poll"); }
    void lateFrame() override {
        doomedGoneByLateFrame = !doomed.alive();
        trace().push_back("lateFrame");
    }
    void render() override { trace().push_back("render"); }
};

class TracingComponent : public Component {
public:
    int fixedUpdates = 0;
    int updates = 0;
    void fixedUpdate() override {
        ++fixedUpdates;
        trace().push_back("fixedUpdate");
    }
    void update() override {
        ++updates;
        trace().push_back("update");
    }
    void lateUpdate() override { trace().push_back("lateUpdate"); }
};

// Waits before it writes, so each entry belongs to a frame that resumed the sequence and none
// comes from starting it.
Task<> traceEveryFrame() {
    for (;;) {
        co_await nextFrame();
        trace().push_back("sequence");
    }
}

TEST(AppLoop, RunsEachPartOfTheFrameInOrder) {
    App app;
    TracingSystem system;
    app.addSystem(&system);
    Entity* e = app.world().createEntity("e");
    e->addComponent<TracingComponent>().startSequence(traceEveryFrame());
    // The tween lasts 10 seconds, far longer than the single frame, so it is still running when
    // its update callback is due.
    app.world().tweens().value(0.f, 1.f, 10.f, [](float) {}).onUpdate([] { trace().push_back("tween"); });
    Entity* doomed = app.world().createEntity("doomed");
    system.doomed = doomed->ref();
    doomed->destroy();

    trace().clear();
    app.frame(0.025f);  // exactly one fixed step
    const std::vector<std::string> expected{"pollInput",  "fixedStep", "fixedUpdate", "afterFixedStep",
                                            "update",     "sequence",  "tween",       "poll",
                                            "lateUpdate", "lateFrame", "render"};
    EXPECT_EQ(trace(), expected);
    EXPECT_TRUE(system.doomedGoneByLateFrame);
}

TEST(AppLoop, FixedStepsFollowScaledGameTime) {
    struct Case {
        float frameTime;
        int frames;
        float timeScale;
        int expectedSteps;
    };
    // The first seven rows end at whole seconds of game time, with 50 fixed steps to the second.
    // 120 frames of 1/60 at half speed make 1 second and so 50 steps, while 60 frames at double
    // speed make 2 seconds and 100 steps. The 600-frame row would show a step lost or gained
    // through rounding.
    const Case cases[] = {
        {1.f / 60.f, 60, 1.f, 50},  {1.f / 60.f, 600, 1.f, 500}, {1.f / 30.f, 30, 1.f, 50},
        {0.02f, 50, 1.f, 50},       {0.1f, 10, 1.f, 50},         {1.f / 60.f, 120, 0.5f, 50},
        {1.f / 60.f, 60, 2.f, 100}, {1.f / 60.f, 60, 0.f, 0},
    };
    for (const auto& c : cases) {
        App app;
        TracingSystem system;
        app.addSystem(&system);
        auto& component = app.world().createEntity("e")->addComponent<TracingComponent>();
        app.world().time.timeScale = c.timeScale;
        app.runFrames(c.frames, c.frameTime);
        EXPECT_EQ(system.fixedSteps, c.expectedSteps)
            << c.frameTime << " x" << c.frames << " at " << c.timeScale;
        EXPECT_EQ(component.fixedUpdates, c.expectedSteps);
        // Updates follow the number of frames, whatever the time scale, even at 0.
        EXPECT_EQ(component.updates, c.frames);
        if (c.expectedSteps > 0) {
            EXPECT_FLOAT_EQ(system.lastStep, Time::kFixedDeltaTime);
        }
    }
}

TEST(AppLoop, PausedTimeRunsFramesButNoFixedSteps) {
    App app;
    TracingSystem system;
    app.addSystem(&system);
    app.world().time.timeScale = 0.f;
    app.runFrames(30);
    EXPECT_EQ(system.fixedSteps, 0);
    EXPECT_EQ(app.world().time.frameCount, 30u);
    EXPECT_EQ(app.world().time.time, 0.0);
    EXPECT_NEAR(app.world().time.realtimeSinceStartup, 0.5, 1e-5);
    EXPECT_FLOAT_EQ(app.world().time.unscaledDeltaTime, App::kDefaultFrameTime);
}

TEST(AppLoop, AStallDoesNotSnowball) {
    App app;
    TracingSystem system;
    app.addSystem(&system);
    // One second holds 50 steps of 0.02, more than a frame may run, so the count stops at the cap.
    app.frame(1.f);
    EXPECT_EQ(system.fixedSteps, App::kMaxFixedStepsPerFrame);
    // 1/60 is shorter than a step of 0.02, so a step here could only come from time left over from
    // the stall.
    app.frame(1.f / 60.f);
    EXPECT_EQ(system.fixedSteps, App::kMaxFixedStepsPerFrame);  // the backlog was dropped
}

TEST(AppLoop, RunUntilStopsOnTheFrameTheConditionHolds) {
    App app;
    const Time& time = app.world().time;
    EXPECT_TRUE(app.runUntil([&] { return time.frameCount >= 7; }, 100));
    EXPECT_EQ(time.frameCount, 7u);
    EXPECT_FALSE(app.runUntil([] { return false; }, 5));
    EXPECT_EQ(time.frameCount, 12u);
    // The condition is tested even with no frames allowed: one that already holds succeeds without
    // running a frame.
    EXPECT_TRUE(app.runUntil([] { return true; }, 0));
    EXPECT_EQ(time.frameCount, 12u);
}

class Quitter : public Component {
public:
    int updates = 0;
    void update() override {
        if (++updates == 5) App::current()->quit(3);
    }
};

TEST(AppLoop, QuitEndsTheRunAfterTheCurrentFrame) {
    App app;
    auto& quitter = app.world().createEntity("q")->addComponent<Quitter>();
    app.runFrames(100);
    EXPECT_TRUE(app.quitRequested());
    EXPECT_EQ(app.exitCode(), 3);
    EXPECT_EQ(quitter.updates, 5);
    // After a quit both ways of running return without a new frame, so the frame count below stays
    // at 5.
    app.runFrames(10);
    EXPECT_FALSE(app.runUntil([] { return false; }, 10));
    EXPECT_EQ(app.world().time.frameCount, 5u);
}

TEST(AppLoop, TheCurrentAppIsRestoredWhenAnInnerOneEnds) {
    EXPECT_EQ(App::current(), nullptr);
    App outer;
    EXPECT_EQ(App::current(), &outer);
    {
        App inner;
        EXPECT_EQ(App::current(), &inner);
        EXPECT_EQ(&World::current(), &inner.world());
    }
    EXPECT_EQ(App::current(), &outer);
    EXPECT_EQ(&World::current(), &outer.world());
}

}  // namespace
}  // namespace engine
