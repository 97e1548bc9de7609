#pragma once

#include <algorithm>
#include <string>
#include <string_view>

#include "game/net/ApiRoutes.h"

namespace server {

// Eleven decimal digits, as the client checks.
inline bool isPhoneNumber(std::string_view text) {
    return text.size() == game::api::rule::phoneDigits &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

inline bool passwordFits(std::string_view password) {
    return password.size() >= game::api::rule::passwordMinBytes &&
           password.size() <= game::api::rule::passwordMaxBytes;
}

// A number for the log: its first three and last four digits.
inline std::string maskedPhone(std::string_view phone) {
    if (phone.size() < 8) return "***";
    return std::string(phone.substr(0, 3)) + "****" + std::string(phone.substr(phone.size() - 4));
}

}  // namespace server
