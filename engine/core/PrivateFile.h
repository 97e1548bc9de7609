#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

// Replaces `file` with `data` atomically (a fresh temporary file beside it, synced, then renamed over
// it), readable and writable by the owner only; the folder is created owner-only when missing.
// Returns the reason when it failed, the empty text when it succeeded; a failure leaves the old file.
std::string writePrivateFile(const std::filesystem::path& file, std::string_view data);

// Moves a damaged `file` out of the way to "<file>.damaged" (or ".damaged.N", never over an earlier
// copy), so that the next save does not overwrite what may still be recovered; returns the new name.
std::filesystem::path setAside(const std::filesystem::path& file);

}  // namespace engine
