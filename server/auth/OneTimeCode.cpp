/*
 * Makes six-digit codes and checks them against a salted hash, using the random and digest helpers
 * from Crypto.
 */
#include "server/auth/OneTimeCode.h"

#include <openssl/crypto.h>

#include "server/auth/Crypto.h"

namespace server {

std::string newCode() {
    // Eight random bytes taken modulo a million: the bias is below one part in 10^13.
    const std::string bytes = randomHex(8);
    // Eight bytes are 16 hex digits, which just fit an unsigned long long.
    const unsigned long long value = std::stoull(bytes, nullptr, 16);
    std::string code = std::to_string(value % 1'000'000);
    // Restores leading zeros: 42 becomes "000042".
    return std::string(kCodeDigits - code.size(), '0') + code;
}

std::string hashCode(std::string_view code) {
    const std::string salt = randomHex(16);
    return salt + ":" + sha256Hex(salt + std::string(code));
}

bool codeMatches(const std::string& storedHash, std::string_view code) {
    const size_t colon = storedHash.find(':');
    if (colon == std::string::npos) return false;
    const std::string expected = sha256Hex(storedHash.substr(0, colon) + std::string(code));
    const std::string stored = storedHash.substr(colon + 1);
    // Sizes are compared first because CRYPTO_memcmp reads the same length from both; its running
    // time does not depend on where they differ.
    return stored.size() == expected.size() &&
           CRYPTO_memcmp(stored.data(), expected.data(), stored.size()) == 0;
}

}  // namespace server
