#pragma once

#include <string>
#include <string_view>

#include "engine/net/UrlPolicy.h"
#include "game/net/HttpForm.h"

namespace game {

inline constexpr std::string_view kFormMediaType = "application/x-www-form-urlencoded";

// The form as a URL-encoded body: "name=value" pairs joined by "&", in the order they were added.
std::string encodeForm(const HttpForm& form);

}  // namespace game
