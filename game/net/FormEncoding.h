#pragma once

#include <string>
#include <string_view>

#include "game/net/HttpForm.h"

namespace game {

inline constexpr std::string_view kFormMediaType = "application/x-www-form-urlencoded";

// Percent-encodes every byte of UTF-8 `text` except letters, digits, "-._~" and those in `alsoKeep`.
std::string percentEncode(std::string_view text, std::string_view alsoKeep = {});

// The form as a URL-encoded body: "name=value" pairs joined by "&", in the order they were added.
std::string encodeForm(const HttpForm& form);

}  // namespace game
