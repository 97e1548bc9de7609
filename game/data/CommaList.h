#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/data/DataError.h"
#include "game/data/Result.h"

namespace game {

// Comma lists as the tables write them ("3,5,7"): split at every ",", no spaces, "." as the decimal
// point. A piece that is not a number fails the whole list, so "" and "1,,2" are errors too.
Result<std::vector<int>> parseIntList(std::string_view text);
Result<std::vector<double>> parseDecimalList(std::string_view text);

// Whether an empty text stands for an empty list or is a mistake like any other non-number.
enum class EmptyText { IsEmptyList, IsError };

// Appends the items of `text` (the value of `key`) to `out`, for the derived lists of the records.
std::optional<FieldError> appendIntList(std::string_view key, const std::string& text, std::vector<int>& out,
                                        EmptyText empty);

}  // namespace game
