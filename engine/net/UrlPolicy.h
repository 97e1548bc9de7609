#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Which addresses the transport talks to: https anywhere (certificates verified), plain http only
// to this machine, local files only where a caller asks for them. The reason, when refused.
std::optional<std::string> urlProblem(std::string_view url, bool allowLocalFile = false);

// Percent-encodes every byte of UTF-8 `text` except letters, digits, "-._~" and those in `alsoKeep`.
std::string percentEncode(std::string_view text, std::string_view alsoKeep = {});

// An absolute local path as a file:// URL; anything else unchanged.
std::string localPathToUrl(std::string_view pathOrUrl);

}  // namespace engine
