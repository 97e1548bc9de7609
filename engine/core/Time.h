#pragma once

#include <cstdint>

namespace engine {

// Frame clock. Scaled time stops at timeScale 0 (the game's pause); real time always runs.
struct Time {
    static constexpr float kFixedDeltaTime = 0.02f;

    float timeScale = 1.f;
    float deltaTime = 0.f;          // scaled seconds of this frame
    float unscaledDeltaTime = 0.f;  // real seconds of this frame
    double time = 0.0;              // scaled seconds since start
    double realtimeSinceStartup = 0.0;
    uint64_t frameCount = 0;

    void advance(float realDelta) {
        unscaledDeltaTime = realDelta;
        deltaTime = realDelta * timeScale;
        time += deltaTime;
        realtimeSinceStartup += realDelta;
        ++frameCount;
    }
};

}  // namespace engine
