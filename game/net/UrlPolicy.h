#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace game {

// Which addresses the transport talks to: https anywhere (certificates verified), plain http only
// to this machine, local files only where a caller asks for them. The reason, when refused.
std::optional<std::string> urlProblem(std::string_view url, bool allowLocalFile = false);

// An absolute local path as a file:// URL; anything else unchanged.
std::string localPathToUrl(std::string_view pathOrUrl);

}  // namespace game
