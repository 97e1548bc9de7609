/*
 * Counts failures in a window and turns the one that reaches the limit into a lock; both functions
 * only compute, so the caller must store the returned row.
 */
#include "server/auth/AttemptLimit.h"

namespace server {

bool lockedOut(const AttemptRow& row, int64_t now) {
    return now < row.lockedUntil;
}

AttemptRow afterFailure(AttemptRow row, const AttemptPolicy& policy, int64_t now) {
    if (now - row.windowStart >= policy.windowSeconds) {
        row.failures = 0;
        row.windowStart = now;
    }
    // Under kPerPhone the fifth failure locks until now + 900, and counting restarts from 0.
    if (++row.failures >= policy.maxFailures) {
        row.lockedUntil = now + policy.lockSeconds;
        row.failures = 0;
        row.windowStart = now;
    }
    return row;
}

}  // namespace server
