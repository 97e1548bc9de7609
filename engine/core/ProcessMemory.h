#pragma once

#include <optional>

namespace engine {

// What the kernel says this process holds in memory, in KiB; nothing where it cannot be read (no
// /proc on this platform). Read for figures, never for decisions in the game.

// Resident now, of the memory the program allocated itself; mapped files (its code, fonts) are left
// out, since the kernel drops them under pressure and reads them again as it likes.
std::optional<long> residentKiB();
// The most resident at once since the program started, mapped files included.
std::optional<long> peakResidentKiB();

}  // namespace engine
