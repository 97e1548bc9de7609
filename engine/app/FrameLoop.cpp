/*
 * Blocks the caller and adds no delay, so any pacing must come from inside the callback.
 */
#include "engine/app/FrameLoop.h"

namespace engine {

void runFrameLoop(const std::function<bool()>& frame) {
    while (frame()) {
    }
}

}  // namespace engine
