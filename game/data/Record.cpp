/*
 * Checks and converts values between JSON and record members. readRecord picks a readJson overload
 * by the member's type, and each overload writes only after its checks pass, so a refused value
 * leaves the member as it was. asNumber and asText unpack what GetValue returns.
 */
#include "game/data/Record.h"

#include <cmath>
#include <limits>

namespace game {

std::optional<double> asNumber(const FieldValue& value) {
    if (const int* i = std::get_if<int>(&value)) return *i;
    if (const double* d = std::get_if<double>(&value)) return *d;
    return std::nullopt;
}

const std::string* asText(const FieldValue& value) {
    return std::get_if<std::string>(&value);
}

namespace detail {
namespace {

std::string shown(const nlohmann::json& json) {
    constexpr size_t kMaxShown = 40;
    // The replace handler substitutes invalid UTF-8, where the default one would throw while an
    // error is being reported.
    std::string text = json.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    return text.size() > kMaxShown ? text.substr(0, kMaxShown) + "..." : text;
}

}  // namespace

std::optional<std::string> readJson(const nlohmann::json& json, int& out) {
    constexpr double kMin = std::numeric_limits<int>::min();
    constexpr double kMax = std::numeric_limits<int>::max();
    if (!json.is_number()) return "应为整数, 实际为 " + shown(json);
    // Compared as doubles so that signed, unsigned and float JSON numbers share one range check.
    const double d = json.get<double>();
    // 3.0 passes and is stored as 3, while 3.5 fails. The finite test is needed because infinity
    // equals its own trunc.
    if (json.is_number_float() && (!std::isfinite(d) || d != std::trunc(d)))
        return "应为整数, 实际为 " + shown(json);
    // Has to precede the cast below, since converting an out-of-range double to int is undefined
    // behaviour.
    if (d < kMin || d > kMax) return "超出整数范围: " + shown(json);
    out = json.is_number_float() ? static_cast<int>(d) : json.get<int>();
    return std::nullopt;
}

std::optional<std::string> readJson(const nlohmann::json& json, double& out) {
    if (!json.is_number()) return "应为数字, 实际为 " + shown(json);
    out = json.get<double>();
    return std::nullopt;
}

std::optional<std::string> readJson(const nlohmann::json& json, std::string& out) {
    if (!json.is_string()) return "应为字符串, 实际为 " + shown(json);
    out = json.get<std::string>();
    return std::nullopt;
}

}  // namespace detail
}  // namespace game
