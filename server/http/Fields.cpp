/*
 * Looks up a request's named fields and turns their text into typed values. The integer and JSON
 * readers build on the plain text lookup and report a problem as a 400 error naming the field, so
 * a caller gets either a checked value or a ready refusal.
 */
#include "server/http/Fields.h"

#include <charconv>

#include "game/net/ApiRoutes.h"

namespace server {
namespace {

ApiError malformed(std::string_view name, std::string_view problem) {
    return {game::api::err::malformed, "field \"" + std::string(name) + "\" " + std::string(problem), 400};
}

}  // namespace

std::optional<int64_t> parseInteger(std::string_view text) {
    int64_t value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars takes no leading blank or '+', fails on 9223372036854775808 as too large for
    // int64_t, and stops at the first foreign character, so for "12x" `end` falls short of the
    // text's end.
    if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    // One spelling per number: "05" or "-0" would otherwise name a value a second way.
    if (std::to_string(value) != text) return std::nullopt;
    return value;
}

std::optional<std::string> Fields::text(std::string_view name) const {
    // The first of repeated fields, whatever order the multimap would otherwise pick.
    auto it = values_.lower_bound(std::string(name));
    // lower_bound gives the next greater name when this one is absent, hence the comparison.
    if (it == values_.end() || it->first != name) return std::nullopt;
    return it->second;
}

game::Result<int64_t, ApiError> Fields::integer(std::string_view name, int64_t min, int64_t max) const {
    using Out = game::Result<int64_t, ApiError>;
    auto value = text(name);
    if (!value) return Out::failure(malformed(name, "is missing"));
    auto number = parseInteger(*value);
    if (!number) return Out::failure(malformed(name, "is not an integer"));
    if (*number < min || *number > max) return Out::failure(malformed(name, "is out of range"));
    return *number;
}

game::Result<nlohmann::json, ApiError> Fields::json(std::string_view name,
                                                    nlohmann::json::value_t kind) const {
    using Out = game::Result<nlohmann::json, ApiError>;
    auto value = text(name);
    if (!value) return Out::failure(malformed(name, "is missing"));
    // With exceptions off, bad text gives a discarded value, which is neither array nor object, so
    // the one check below catches both bad syntax and the wrong kind.
    auto parsed = nlohmann::json::parse(*value, nullptr, false);
    if (parsed.type() != kind) return Out::failure(malformed(name, "is not the expected JSON"));
    return parsed;
}

}  // namespace server
