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

// Parses an integer without sign tricks or trailing text.
std::optional<int64_t> parseInteger(std::string_view text);

}  // namespace server
