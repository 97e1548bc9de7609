/*
 * Steps the world and the systems through a frame, calling the systems in the order they were
 * added. Time left over from fixed steps carries into the next frame. A new App becomes the
 * current one and its destructor restores the previous, so nested Apps must end in reverse order.
 */
#include "engine/app/App.h"

#include "engine/render/RenderBackend.h"

namespace engine {
namespace {
App*& currentApp() {
    static App* app = nullptr;
    return app;
}
}  // namespace

App::App() : previous_(currentApp()) {
    currentApp() = this;
}

App::~App() {
    currentApp() = previous_;
}

App* App::current() {
    return currentApp();
}

void App::frame(float realDelta) {
    Time& time = world_.time;
    time.advance(realDelta);
    input_.beginFrame();
    for (auto* s : systems_)
        s->pollInput();

    fixedAccumulator_ += time.deltaTime;
    int steps = 0;
    while (fixedAccumulator_ >= Time::kFixedDeltaTime && steps < kMaxFixedStepsPerFrame) {
        for (auto* s : systems_)
            s->fixedStep(Time::kFixedDeltaTime);
        world_.fixedUpdate();
        for (auto* s : systems_)
            s->afterFixedStep();
        fixedAccumulator_ -= Time::kFixedDeltaTime;
        ++steps;
    }
    // At the cap the remaining time is dropped, so one stall does not load the following frames
    // with catch-up steps.
    if (steps == kMaxFixedStepsPerFrame) fixedAccumulator_ = 0.0;

    world_.update();
    world_.advanceTimers();
    for (auto* s : systems_)
        s->poll();
    world_.lateUpdate();
    world_.endOfFrame();
    for (auto* s : systems_)
        s->lateFrame();
    for (auto* s : systems_)
        s->render();
    renderer_.render(world_, RenderBackend::active());
}

void App::runFrames(int frames, float frameTime) {
    for (int i = 0; i < frames && !quitRequested_; ++i)
        frame(frameTime);
}

bool App::runUntil(const std::function<bool()>& done, int maxFrames, float frameTime) {
    for (int i = 0; i < maxFrames && !quitRequested_; ++i) {
        frame(frameTime);
        if (done()) return true;
    }
    // Covers a run of no frames, where the loop did not check at all.
    return done();
}

void App::quit(int exitCode) {
    quitRequested_ = true;
    exitCode_ = exitCode;
}

}  // namespace engine
