#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/FrameSystem.h"
#include "engine/core/Input.h"
#include "engine/core/World.h"
#include "engine/render/FrameRenderer.h"

namespace engine {

// The frame loop: input, fixed steps, update, timed sequences and tweens, completions, late work,
// destruction, render (systems' render hooks, then the frame renderer). Headless runs step it with a
// fixed frame time.
class App {
public:
    static constexpr float kDefaultFrameTime = 1.f / 60.f;
    static constexpr int kMaxFixedStepsPerFrame = 8;  // a long stall must not snowball

    App();
    ~App();
    App(const App&) = delete;
    App& operator=(const App&) = delete;

    World& world() { return world_; }
    // This frame's input: cleared at the start of each frame, then filled by the systems' pollInput.
    Input& input() { return input_; }
    // Draws the world and the overlays (UI canvases) through the active backend at the end of each frame.
    FrameRenderer& renderer() { return renderer_; }
    void addSystem(FrameSystem* system) { systems_.push_back(system); }
    void removeSystem(FrameSystem* system) { std::erase(systems_, system); }
    void frame(float realDelta);
    // Runs `frames` frames of `frameTime` seconds, stopping early on quit.
    void runFrames(int frames, float frameTime = kDefaultFrameTime);
    // Runs until `done` holds (checked after each frame) or `maxFrames` ran; true when `done` held.
    bool runUntil(const std::function<bool()>& done, int maxFrames, float frameTime = kDefaultFrameTime);
    void quit(int exitCode = 0);
    bool quitRequested() const { return quitRequested_; }
    int exitCode() const { return exitCode_; }
    static App* current();

private:
    World world_;
    Input input_;
    FrameRenderer renderer_;
    std::vector<FrameSystem*> systems_;
    double fixedAccumulator_ = 0.0;
    bool quitRequested_ = false;
    int exitCode_ = 0;
    App* previous_ = nullptr;
};

}  // namespace engine
