#pragma once

#include <cstddef>

namespace engine {

// Recycles coroutine frames by size class, so that timed sequences started every frame of a battle
// stop allocating once the pool has warmed up.
class FramePool {
public:
    static void* allocate(std::size_t size);
    static void release(void* frame, std::size_t size) noexcept;
};

}  // namespace engine
