#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "game/data/Result.h"
#include "server/http/Outcome.h"

namespace server {

// A request's named fields (form body or query), first value of each name.
class Fields {
public:
    Fields() = default;
    explicit Fields(std::multimap<std::string, std::string> values) : values_(std::move(values)) {}
    void set(std::string name, std::string value) { values_.emplace(std::move(name), std::move(value)); }

    std::optional<std::string> text(std::string_view name) const;
    // A decimal integer in [min, max]; anything else is a malformed request naming the field.
    game::Result<int64_t, ApiError> integer(std::string_view name, int64_t min, int64_t max) const;
    // A field holding compact JSON text of the given kind (array or object).
    game::Result<nlohmann::json, ApiError> json(std::string_view name, nlohmann::json::value_t kind) const;

private:
    std::multimap<std::string, std::string> values_;
};

// A decimal integer spelt as std::to_string spells it (digits without leading zeros, a '-' only before
// a value below zero) that fits 64 bits; nothing for any other text: blanks, '+', fractions,
// exponents, trailing text.
std::optional<int64_t> parseInteger(std::string_view text);

}  // namespace server
