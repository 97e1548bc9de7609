#pragma once

#include <functional>

namespace engine {

// Runs `frame` once a frame until it returns false. On desktop the calls follow each other and this
// returns after the last; in a browser each runs from the browser's own animation frame and this
// never returns (the caller's locals stay alive for the frames).
void runFrameLoop(const std::function<bool()>& frame);

}  // namespace engine
