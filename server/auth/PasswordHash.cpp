/*
 * Hashes and checks passwords through libsodium, initialising the library before either call does
 * its work.
 */
#include "server/auth/PasswordHash.h"

#include <sodium.h>

#include <stdexcept>

namespace server {
namespace {

void ensureSodium() {
    // A static local is initialised once even when threads race here. sodium_init returns 1 if it
    // had already run, hence >= 0.
    static const bool ready = sodium_init() >= 0;
    if (!ready) throw std::runtime_error("libsodium could not be initialised");
}

}  // namespace

std::string hashPassword(std::string_view password) {
    ensureSodium();
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(out, password.data(), password.size(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                          crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0) {
        throw std::runtime_error("out of memory hashing a password");
    }
    // crypto_pwhash_str ends its text with a zero byte, so the buffer converts to a string
    // directly.
    return out;
}

bool passwordMatches(const std::string& storedHash, std::string_view password) {
    ensureSodium();
    return crypto_pwhash_str_verify(storedHash.c_str(), password.data(), password.size()) == 0;
}

}  // namespace server
