#pragma once

#include <cstdint>
#include <string>

namespace server {

// A phone number's login: its account is an ordinary one, found by uid; only the salted slow hash of
// the password is kept.
struct PhoneAccountRow {
    std::string phone;
    int64_t uid = 0;
    std::string passwordHash;
};

// The one live code of a number, until it is used, expires or is guessed at too often.
struct PhoneCodeRow {
    std::string codeHash;
    int64_t expiresAt = 0;
    int wrongTries = 0;
};

// Failed attempts counted against one subject (a phone number or a client address).
struct AttemptRow {
    int failures = 0;  // within the window that began at windowStart
    int64_t windowStart = 0;
    int64_t lockedUntil = 0;  // refused outright before this time
};

}  // namespace server
