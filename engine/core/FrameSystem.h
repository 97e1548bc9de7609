#pragma once

namespace engine {

// A subsystem the loop drives at fixed points of the frame (physics, HTTP, rendering, input).
class FrameSystem {
public:
    virtual ~FrameSystem() = default;
    virtual void pollInput() {}
    virtual void fixedStep(float /*dt*/) {}  // before the components' fixedUpdate
    virtual void afterFixedStep() {}         // contact callbacks go here
    virtual void poll() {}                   // after sequences and tweens: completions arrive
    virtual void lateFrame() {}              // after destruction: camera follow
    virtual void render() {}
};

}  // namespace engine
