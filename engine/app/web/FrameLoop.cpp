#include "engine/app/FrameLoop.h"

#include <emscripten.h>

#include "engine/core/Log.h"

namespace engine {
namespace {

const std::function<bool()>* running = nullptr;

void oneFrame() {
    if ((*running)()) return;
    emscripten_cancel_main_loop();
    running = nullptr;
    Log::info("帧循环结束");
}

}  // namespace

void runFrameLoop(const std::function<bool()>& frame) {
    running = &frame;
    // One frame per animation frame of the browser; the coroutines' tail calls rule out ASYNCIFY, so
    // the loop cannot block. Never returns: the caller's stack stays as it is for the frames.
    emscripten_set_main_loop(oneFrame, 0, 1);
}

}  // namespace engine
