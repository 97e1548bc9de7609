#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace game {

// Names of a skill template's numbered children ("yan3", "fire3", "ball12"), made once.
const std::string& catName(int index);
const std::string& fireName(int index);
const std::string& ballName(int index);

// The number after the first three letters of a part's name ("yan5" is 5), or none.
std::optional<int> partNumber(std::string_view name);

}  // namespace game
