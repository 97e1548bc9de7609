#pragma once

#include <optional>

namespace engine {

// What the kernel says this process holds in memory, in KiB; nothing where it cannot be read (no
// /proc on this platform). Read for figures, never for decisions in the game.
std::optional<long> residentKiB();      // resident now
std::optional<long> peakResidentKiB();  // the most resident at once since the program started

}  // namespace engine
