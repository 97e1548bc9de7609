#pragma once

#include <chrono>

#include "engine/app/App.h"
#include "engine/net/HttpClient.h"

namespace game::testing {

// Runs frames until no request is in flight. The wait on the sockets keeps it from spinning; the
// bound is wall time past the transport's own time-out, so a slow machine only makes it slower.
inline bool runUntilIdle(engine::App& app, engine::HttpClient& http) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    do {
        app.frame(engine::App::kDefaultFrameTime);
        if (http.pendingCount() == 0) return true;
        http.waitForActivity(5);
    } while (std::chrono::steady_clock::now() < deadline);
    return false;
}

}  // namespace game::testing
