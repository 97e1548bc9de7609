#pragma once

#include <string>
#include <string_view>

namespace server {

// Passwords are kept only as libsodium's salted, deliberately slow hash (Argon2id at its
// interactive cost, the parameters inside the stored text). Both calls take tens of milliseconds
// and a large block of memory: run them outside any database transaction.
std::string hashPassword(std::string_view password);
bool passwordMatches(const std::string& storedHash, std::string_view password);

}  // namespace server
