/*
 * Checks coroutine sequences: how they start, wait, resume and end. A sequence runs at once up to
 * its first suspension, and after that the world's scheduler resumes it when its wait is over. One
 * started through a component ends when its entity is deactivated or destroyed, while one started
 * directly on the scheduler has no owner and lasts until it finishes, is stopped or its world
 * ends. The tests advance time in fixed frames and read shared tallies, which count steps and
 * record when a coroutine frame is freed.
 */
#include "engine/core/Sequence.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

#include "engine/app/App.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {
namespace {

// Timed waits here are mostly chosen between multiples of this step, so that float rounding
// doesn't decide in which frame they end.
constexpr float kFrame = 0.1f;

// What a test sequence reports. Shared with its frame, which may outlive the test body that reads it.
struct Tally {
    int ticks = 0;
    bool freed = false;
};
using TallyPtr = std::shared_ptr<Tally>;
TallyPtr tally() {
    return std::make_shared<Tally>();
}

// Lives in a coroutine frame and says when that frame is freed.
struct FrameGuard {
    TallyPtr tally;
    ~FrameGuard() { tally->freed = true; }
};

// Ticks once on starting and once more per frame, so n frames leave n + 1 ticks. The loop has no
// end of its own; the sequence goes on until it is stopped from outside.
Task<> tickEveryFrame(TallyPtr t) {
    // A local of the coroutine is destroyed together with its frame, even if the sequence is
    // stopped while suspended.
    FrameGuard guard{t};
    for (;;) {
        ++t->ticks;
        co_await nextFrame();
    }
}

enum class Wait { Game, Real, NextFrame };

// Writes the number of the frame in which the wait ended; doneFrame keeps its starting value if
// that doesn't happen.
Task<> waitThenMark(Wait kind, float seconds, const Time* clock, long* doneFrame) {
    if (kind == Wait::Game) co_await wait(seconds);
    if (kind == Wait::Real) co_await waitRealtime(seconds);
    if (kind == Wait::NextFrame) co_await nextFrame();
    *doneFrame = static_cast<long>(clock->frameCount);
}

class Sequences : public ::testing::Test {
protected:
    App app;
    // Members are initialised in the order they are declared, so app must come before owner, and
    // owner before component.
    Entity* owner = app.world().createEntity("owner");
    Component& component = owner->addComponent<Component>();
    Scheduler& scheduler() { return app.world().scheduler(); }
    void frames(int n) { app.runFrames(n, kFrame); }
};

TEST(SequenceClock, WaitsFollowTheirClock) {
    struct Case {
        const char* what;
        float timeScale;
        Wait kind;
        float seconds;
        long expectedFrame;  // -1: still waiting after 30 frames
    };
    // At double speed a frame adds 0.2, so 0.25 is passed at 0.4 in frame 2; at half speed it adds
    // 0.05, so 0.24 is passed at 0.25 in frame 5. A wait of zero still takes until the first frame
    // instead of carrying on at once.
    const Case cases[] = {
        {"game time", 1.f, Wait::Game, 0.25f, 3},
        {"game time, zero", 1.f, Wait::Game, 0.f, 1},
        {"game time, fast", 2.f, Wait::Game, 0.25f, 2},
        {"game time, slow", 0.5f, Wait::Game, 0.24f, 5},
        {"game time, paused", 0.f, Wait::Game, 0.25f, -1},
        {"real time", 1.f, Wait::Real, 0.25f, 3},
        {"real time, paused", 0.f, Wait::Real, 0.25f, 3},
        {"real time, fast", 2.f, Wait::Real, 0.25f, 3},
        {"next frame", 1.f, Wait::NextFrame, 0.f, 1},
        {"next frame, paused", 0.f, Wait::NextFrame, 0.f, 1},
    };
    for (const auto& c : cases) {
        App app;
        app.world().time.timeScale = c.timeScale;
        long doneFrame = -1;
        app.world().scheduler().start(waitThenMark(c.kind, c.seconds, &app.world().time, &doneFrame));
        app.runFrames(30, kFrame);
        EXPECT_EQ(doneFrame, c.expectedFrame) << c.what;
    }
}

TEST_F(Sequences, PausingStopsGameTimeWaitsButNotRealTimeOnes) {
    long gameDone = -1;
    long realDone = -1;
    const Time* clock = &app.world().time;
    component.startSequence(waitThenMark(Wait::Game, 0.35f, clock, &gameDone));
    component.startSequence(waitThenMark(Wait::Real, 0.35f, clock, &realDone));
    // Both clocks reach 0.2 before the pause. The real one passes 0.35 in frame 4, while the game
    // clock stands still until frame 12 and then passes 0.35 in frame 14, at 0.4.
    frames(2);
    app.world().time.timeScale = 0.f;
    frames(10);
    EXPECT_EQ(realDone, 4);
    EXPECT_EQ(gameDone, -1);
    app.world().time.timeScale = 1.f;
    frames(2);
    EXPECT_EQ(gameDone, 14);
}

TEST_F(Sequences, RunUpToTheFirstSuspensionWhenStarted) {
    TallyPtr t = tally();
    SequenceHandle h = component.startSequence(tickEveryFrame(t));
    // The first tick happens inside startSequence, before any frame has run.
    EXPECT_EQ(t->ticks, 1);
    EXPECT_TRUE(scheduler().isRunning(h));
    frames(3);
    EXPECT_EQ(t->ticks, 4);
}

TEST(SequenceOwner, EndsWhenTheOwnerLeavesTheActiveScene) {
    struct Case {
        const char* what;
        std::function<void(Entity& owner, Entity& parent)> act;
        bool ownerSurvives;
    };
    // The owner may leave the active scene by itself, through its parent or by being moved, and
    // each way has to end the sequence. ownerSurvives tells deactivation, after which the entity
    // still exists, from destruction.
    const Case cases[] = {
        {"owner deactivated", [](Entity& o, Entity&) { o.setActive(false); }, true},
        {"parent deactivated", [](Entity&, Entity& p) { p.setActive(false); }, true},
        {"moved under an inactive entity",
         [](Entity& o, Entity&) {
             Entity* shelf = World::current().createEntity("shelf");
             shelf->setActive(false);
             o.setParent(shelf);
         },
         true},
        {"owner destroyed", [](Entity& o, Entity&) { o.destroy(); }, false},
        {"parent destroyed", [](Entity&, Entity& p) { p.destroy(); }, false},
    };
    for (const auto& c : cases) {
        App app;
        Entity* parent = app.world().createEntity("parent");
        Entity* child = parent->createChild("owner");
        EntityRef ref = child->ref();
        TallyPtr t = tally();
        SequenceHandle h = child->addComponent<Component>().startSequence(tickEveryFrame(t));
        app.runFrames(2, kFrame);

        c.act(*child, *parent);
        app.runFrames(1, kFrame);  // destruction completes at the end of this frame
        const int ticksAtEnd = t->ticks;
        EXPECT_TRUE(t->freed) << c.what;
        EXPECT_FALSE(app.world().scheduler().isRunning(h)) << c.what;
        EXPECT_EQ(app.world().scheduler().runningCount(), 0u) << c.what;
        EXPECT_EQ(ref.alive(), c.ownerSurvives) << c.what;
        if (Entity* survivor = ref.get()) {
            EXPECT_EQ(survivor->runningSequences_, 0) << c.what;
            // Leaving the inactive parent or shelf and being switched on makes the survivor active
            // again, so the five frames below show that an ended sequence doesn't come back with
            // its owner.
            survivor->setParent(nullptr);
            survivor->setActive(true);
            parent->setActive(true);
        }
        app.runFrames(5, kFrame);
        EXPECT_EQ(t->ticks, ticksAtEnd) << c.what << ": resumed after it ended";
    }
}

Task<> deactivateOwnerThenGoOn(Entity* self, TallyPtr t) {
    FrameGuard guard{t};
    co_await nextFrame();
    self->setActive(false);
    ++t->ticks;  // the rest of this step still runs: it is executing right now
    co_await nextFrame();
    ++t->ticks;
}

TEST_F(Sequences, ASequenceThatDeactivatesItsOwnerEndsAtItsNextSuspension) {
    TallyPtr t = tally();
    component.startSequence(deactivateOwnerThenGoOn(owner, t));
    // Deactivation happens while the sequence is executing, so its frame can't be freed on the
    // spot. The step runs on to the next co_await, which gives the one tick, and only then is the
    // frame freed.
    frames(1);
    EXPECT_EQ(t->ticks, 1);
    EXPECT_TRUE(t->freed);
    frames(3);
    EXPECT_EQ(t->ticks, 1);
    EXPECT_EQ(scheduler().runningCount(), 0u);
}

TEST_F(Sequences, StoppingByHandleEndsOnlyThatSequenceAndTheHandleGoesStale) {
    TallyPtr ta = tally(), tb = tally(), tc = tally();
    SequenceHandle a = component.startSequence(tickEveryFrame(ta));
    SequenceHandle b = component.startSequence(tickEveryFrame(tb));
    // stopSequence clears the handle it is given, so a copy is needed to test what a stale handle
    // does.
    SequenceHandle kept = a;
    component.stopSequence(a);
    EXPECT_FALSE(a);
    EXPECT_TRUE(ta->freed);
    EXPECT_FALSE(scheduler().isRunning(kept));

    // A new sequence may take the freed slot; the old handle must not name it.
    SequenceHandle c = component.startSequence(tickEveryFrame(tc));
    EXPECT_FALSE(scheduler().isRunning(kept));
    scheduler().stop(kept);
    EXPECT_TRUE(scheduler().isRunning(c));
    frames(2);
    // The stopped sequence has its starting tick only; the other two have that one plus one for
    // each of the two frames.
    EXPECT_EQ(ta->ticks, 1);
    EXPECT_EQ(tb->ticks, 3);
    EXPECT_EQ(tc->ticks, 3);
    EXPECT_TRUE(scheduler().isRunning(b));
}

// Suspends before it writes, so starting adds no letter and the text shows just the order of
// resumption within each frame.
Task<> appendEveryFrame(std::string* out, char letter) {
    for (;;) {
        co_await nextFrame();
        *out += letter;
    }
}

TEST_F(Sequences, ResumeInStartOrderAlsoWhenSlotsAreReused) {
    std::string order;
    SequenceHandle a = component.startSequence(appendEveryFrame(&order, 'A'));
    component.startSequence(appendEveryFrame(&order, 'B'));
    component.startSequence(appendEveryFrame(&order, 'C'));
    component.stopSequence(a);
    // D may take the slot that A left, yet it was started last and must be resumed last; going by
    // slot would put it ahead of B.
    component.startSequence(appendEveryFrame(&order, 'D'));
    EXPECT_EQ(scheduler().runningCount(), 3u);
    frames(2);
    EXPECT_EQ(order, "BCDBCD");
    EXPECT_EQ(scheduler().runningCount(), 3u);
}

Task<> stopEverything(Scheduler* scheduler, TallyPtr t) {
    FrameGuard guard{t};
    co_await nextFrame();
    // Called from a sequence that is itself to be stopped. It finishes the current step, so the
    // first tick counts, and ends at the next co_await without reaching the second.
    scheduler->stopAll();
    ++t->ticks;
    co_await nextFrame();
    ++t->ticks;
}

TEST_F(Sequences, StopAllFromInsideASequenceEndsItToo) {
    TallyPtr other = tally();
    TallyPtr self = tally();
    component.startSequence(tickEveryFrame(other));
    component.startSequence(stopEverything(&scheduler(), self));
    frames(1);
    EXPECT_TRUE(other->freed);
    EXPECT_EQ(self->ticks, 1);
    EXPECT_TRUE(self->freed);
    EXPECT_EQ(scheduler().runningCount(), 0u);
    EXPECT_EQ(owner->runningSequences_, 0);
}

// The wait of 0.15 ends in the second frame, at 0.2, and the result travels back to the awaiting
// caller: 21 becomes 42.
Task<int> doubledLater(int v, TallyPtr inner) {
    FrameGuard guard{inner};
    co_await wait(0.15f);
    co_return v * 2;
}

Task<> awaitDoubled(std::shared_ptr<int> out, TallyPtr inner) {
    *out = co_await doubledLater(21, inner);
}

TEST_F(Sequences, AnAwaitedTaskRunsAsPartOfItsCallerAndEndsWithIt) {
    auto out = std::make_shared<int>(0);
    TallyPtr inner = tally();
    component.startSequence(awaitDoubled(out, inner));
    frames(1);
    EXPECT_EQ(*out, 0);
    frames(1);
    EXPECT_EQ(*out, 42);
    EXPECT_TRUE(inner->freed);

    *out = 0;
    inner = tally();
    SequenceHandle h = component.startSequence(awaitDoubled(out, inner));
    // After one frame the inner wait is still pending. Stopping the outer sequence must free the
    // inner coroutine too, and the result stays 0 because the assignment isn't reached.
    frames(1);
    component.stopSequence(h);
    EXPECT_TRUE(inner->freed);
    frames(3);
    EXPECT_EQ(*out, 0);
}

Task<> failAfterAFrame() {
    co_await nextFrame();
    throw std::runtime_error("boom");
}

Task<> catchInner(bool* caught) {
    try {
        // An error thrown by an awaited task comes out of the co_await, so the caller can catch it
        // like one from an ordinary call.
        co_await failAfterAFrame();
    } catch (const std::runtime_error&) {
        *caught = true;
    }
}

TEST_F(Sequences, AnUncaughtErrorIsLoggedAndEndsOnlyItsSequence) {
    LogCapture log;
    TallyPtr t = tally();
    bool caught = false;
    component.startSequence(failAfterAFrame());
    component.startSequence(catchInner(&caught));
    component.startSequence(tickEveryFrame(t));
    frames(2);
    EXPECT_TRUE(log.contains("boom"));
    EXPECT_TRUE(caught);
    EXPECT_EQ(t->ticks, 3);
    // The failed sequence and the one that caught the error have both ended, which leaves the
    // ticking one with its starting tick and two more.
    EXPECT_EQ(scheduler().runningCount(), 1u);
}

Task<> waitForFlag(const bool* flag, const Time* clock, long* doneFrame) {
    // The lambda holds a pointer and reads the flag anew at each check, so the flag has to outlive
    // the wait.
    co_await waitUntil([flag] { return *flag; });
    *doneFrame = static_cast<long>(clock->frameCount);
}

TEST_F(Sequences, WaitUntilResumesInTheFrameTheConditionHolds) {
    bool flag = false;
    long doneFrame = -1;
    component.startSequence(waitForFlag(&flag, &app.world().time, &doneFrame));
    frames(3);
    EXPECT_EQ(doneFrame, -1);
    flag = true;
    frames(1);
    EXPECT_EQ(doneFrame, 4);
}

// Parks the sequence until someone wakes it, as network completions do.
struct Parked {
    SequenceHandle* self;
    bool await_ready() const noexcept { return false; }
    // Takes the handle while this sequence is still the current one and stores it for whoever will
    // wake it. The External kind has no time or condition that could end the wait.
    void await_suspend(std::coroutine_handle<> h) {
        *self = Scheduler::active().current();
        Scheduler::active().suspendCurrent(h, {WaitCondition::Kind::External, 0.0, {}});
    }
    void await_resume() const noexcept {}
};

Task<> parkThenMark(SequenceHandle* self, bool* woken) {
    co_await Parked{self};
    *woken = true;
}

TEST_F(Sequences, AParkedSequenceWaitsForItsWakeUp) {
    SequenceHandle self;
    bool woken = false;
    component.startSequence(parkThenMark(&self, &woken));
    frames(5);
    EXPECT_FALSE(woken);
    // wake() resumes the sequence within the call, so the flag is set without another frame.
    scheduler().wake(self);
    EXPECT_TRUE(woken);
    EXPECT_EQ(scheduler().runningCount(), 0u);
}

TEST_F(Sequences, AnInactiveEntityRefusesToStartOne) {
    LogCapture log;
    owner->setActive(false);
    TallyPtr t = tally();
    // Calling the coroutine only creates the task. The refusal comes before its body runs, which
    // is why there are no ticks.
    SequenceHandle h = component.startSequence(tickEveryFrame(t));
    EXPECT_FALSE(h);
    EXPECT_EQ(t->ticks, 0);
    EXPECT_TRUE(log.contains("owner"));
}

TEST(SequenceWorlds, AnOuterWorldKeepsRunningSequencesAfterAnInnerOneEnds) {
    World outer;
    long doneFrame = -1;
    outer.scheduler().start(waitThenMark(Wait::Game, 0.15f, &outer.time, &doneFrame));
    { World inner; }
    for (int i = 0; i < 3; ++i) {
        // There is no App here, so the test moves the clock and then lets the timers look at it,
        // in that order. The wait of 0.15 ends in the second round, at 0.2.
        outer.time.advance(kFrame);
        outer.advanceTimers();
    }
    EXPECT_EQ(doneFrame, 2);

    // Awaiting inside the outer world after the inner one has gone.
    TallyPtr t = tally();
    // An await has to find the outer world's scheduler again now that the inner world, created
    // later, has ended.
    outer.scheduler().start(tickEveryFrame(t));
    outer.time.advance(kFrame);
    outer.advanceTimers();
    EXPECT_EQ(t->ticks, 2);
}

TEST(SequenceWorlds, EndingTheWorldFreesEveryUnfinishedSequence) {
    // The tallies are declared outside the block so that they can still be read after the App and
    // its world are gone.
    TallyPtr owned = tally();
    TallyPtr unowned = tally();
    {
        App app;
        Entity* e = app.world().createEntity("e");
        e->addComponent<Component>().startSequence(tickEveryFrame(owned));
        // No entity owns this one, so destroying the entities wouldn't free it; the scheduler has
        // to do so when the world ends.
        app.world().scheduler().start(tickEveryFrame(unowned));
        app.runFrames(2, kFrame);
    }
    EXPECT_TRUE(owned->freed);
    EXPECT_TRUE(unowned->freed);
}

}  // namespace
}  // namespace engine
