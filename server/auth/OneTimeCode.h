#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace server {

// The six-digit codes that prove a phone number (there is no SMS gateway: an operator reads the
// code from the admin command and passes it on). Kept only as a salted hash.
inline constexpr int kCodeDigits = 6;
inline constexpr int64_t kCodeSeconds = 10 * 60;  // a code's life
inline constexpr int kCodeTries = 5;              // wrong entries before the code is void

std::string newCode();
// "salt:sha256(salt + code)".
std::string hashCode(std::string_view code);
bool codeMatches(const std::string& storedHash, std::string_view code);

}  // namespace server
