#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "server/routes/Call.h"

namespace server {

// The server without HTTP: checks a request's access, runs its route in one transaction and answers
// the envelope with its HTTP status. Safe to call from several threads.
class GameService {
public:
    using Clock = std::function<int64_t()>;  // seconds since 1970
    struct Answer {
        int httpStatus = 200;
        nlohmann::json body;
    };

    GameService(Storage& storage, Economy economy, ServiceOptions options, Clock clock);

    // `peer` is the client's address, for the limits on failed logins.
    Answer handle(const Route& route, const Fields& fields, std::string_view bearerToken,
                  std::string_view peer = {});
    // The same for a read, for a caller that must never block: nothing, having changed nothing,
    // when the answer would have to wait for the database (then handle() it where waiting is fine).
    // A write is always nothing.
    std::optional<Answer> answerAtOnce(const Route& route, const Fields& fields,
                                       std::string_view bearerToken);
    const Economy& economy() const { return economy_; }

    // Time spent in database transactions, from their begin to their end, over all requests.
    struct DatabaseStats {
        uint64_t transactions = 0;
        uint64_t unavailable = 0;  // the database could not be reached in time
        double seconds = 0;
    };
    DatabaseStats databaseStats() const;
    // The ledger summed by reason; nothing when the database cannot be read now.
    std::optional<std::vector<LedgerTotal>> ledgerTotals();

private:
    Outcome run(const Route& route, const Fields& fields, std::string_view token, Transaction& tx);
    Outcome failed(const Route& route, const std::exception& error) const;
    void countTransaction(std::chrono::steady_clock::time_point start, bool unavailable);

    Storage& storage_;
    Economy economy_;
    ServiceOptions options_;
    Clock clock_;
    std::atomic<uint64_t> transactions_{0};
    std::atomic<uint64_t> unavailable_{0};
    std::atomic<uint64_t> databaseMicros_{0};
};

// The token of an "Authorization: Bearer <token>" header; empty for anything else.
std::string_view bearerToken(std::string_view authorization);

}  // namespace server
