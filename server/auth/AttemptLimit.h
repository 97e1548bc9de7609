#pragma once

#include <cstdint>

#include "server/storage/PhoneAccountRows.h"

namespace server {

// How many failed attempts (wrong passwords, wrong codes) a subject may make within a window before
// it is locked out for a while.
struct AttemptPolicy {
    int maxFailures = 0;
    int64_t windowSeconds = 0;
    int64_t lockSeconds = 0;
};

// One phone number: a handful of guesses, then a quarter of an hour's pause.
inline constexpr AttemptPolicy kPerPhone{5, 15 * 60, 15 * 60};
// One client address, over every number it tries: room for a family behind one router, not for a
// sweep across numbers.
inline constexpr AttemptPolicy kPerAddress{20, 15 * 60, 15 * 60};

bool lockedOut(const AttemptRow& row, int64_t now);
// The row after one more failure at `now`: a window that has run out starts again, and the failure
// that reaches the limit locks the subject out.
AttemptRow afterFailure(AttemptRow row, const AttemptPolicy& policy, int64_t now);

}  // namespace server
