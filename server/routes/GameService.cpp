/*
 * Runs a route from request to answer: handle() opens a transaction, run() checks who is asking
 * and calls the route's handler, and answerOf() wraps the outcome in the envelope with its status.
 * A change stays only if run() reaches its commit, which it does on success alone. answerAtOnce()
 * takes the same path for reads but gives up instead of waiting, so its caller can pass the
 * request to handle(). Routes with ownTransactions skip run() and with it the access check.
 * Timings go into atomic counters that databaseStats() reads.
 */
#include "server/routes/GameService.h"

#include <iostream>

#include "game/net/ApiRoutes.h"
#include "server/auth/Crypto.h"

namespace server {
namespace {

namespace key = game::api::key;
namespace err = game::api::err;

// One refusal for a missing, unknown or expired session and for a token of another player, so the
// reply does not tell which it was.
Outcome unauthorized() {
    return refuse(err::unauthorized, "no live login for this player", 401);
}

// Who the request is from, or why it is refused.
game::Result<int64_t, ApiError> authenticate(const Route& route, const Fields& fields, std::string_view token,
                                             Transaction& tx, int64_t now) {
    using Out = game::Result<int64_t, ApiError>;
    // Stays empty for Session routes, which turns off the uid comparison below and lets any live
    // token through.
    std::optional<int64_t> named;
    if (route.access == Access::Player) {
        auto uid = fields.text(key::uid);
        if (!uid || uid->empty()) return Out::failure({err::uidEmpty, "uid is missing"});
        named = parseInteger(*uid);
        if (!named || *named < 1) return Out::failure({err::uidUnknown, "no such player"});
    }
    // Sessions are looked up by the token's SHA-256, so the raw token never goes to storage. An
    // empty token skips the lookup and ends in the same refusal.
    auto session = token.empty() ? std::nullopt : tx.session(sha256Hex(token));
    // A session is dead from the second it expires: with expiresAt 1000 it is refused at now 1000
    // and accepted at 999.
    if (!session || session->expiresAt <= now || (named && *named != session->uid)) {
        return Out::failure(unauthorized().error());
    }
    return session->uid;
}

GameService::Answer answerOf(Outcome outcome) {
    // Read before the outcome is moved into the envelope on the next line.
    const int status = outcome ? 200 : outcome.error().httpStatus;
    return {status, envelope(std::move(outcome))};
}

}  // namespace

// The scheme is matched exactly, case and single space included, so "bearer abc" gives an empty
// token. The result points into the caller's text and must not outlive it.
std::string_view bearerToken(std::string_view authorization) {
    constexpr std::string_view scheme = "Bearer ";
    if (authorization.substr(0, scheme.size()) != scheme) return {};
    return authorization.substr(scheme.size());
}

// The storage is held by reference and must outlive the service; the economy is the service's own
// copy.
GameService::GameService(Storage& storage, Economy economy, ServiceOptions options, Clock clock)
    : storage_(storage), economy_(std::move(economy)), options_(options), clock_(std::move(clock)) {}

Outcome GameService::run(const Route& route, const Fields& fields, std::string_view token, Transaction& tx) {
    // The clock is read once per run, so the session check and the handler judge expiry by the
    // same second. uid stays 0 until authenticate() has answered.
    Call call{fields, tx, economy_, options_, clock_(), 0};
    Outcome outcome = refuse(err::malformed, "internal error", 500);
    if (route.access == Access::Open) {
        outcome = route.handler(call);
    } else if (auto uid = authenticate(route, fields, token, tx, call.now)) {
        call.uid = uid.value();
        outcome = route.handler(call);
    } else {
        outcome = Outcome::failure(uid.error());
    }
    // A refusal leaves without a commit, so whatever the handler had changed before refusing is
    // not kept.
    if (outcome) tx.commit();
    return outcome;
}

// The exception's text goes to the error log only; the client gets a fixed message with status
// 500.
Outcome GameService::failed(const Route& route, const std::exception& error) const {
    std::cerr << "gameserver: " << route.path << " failed: " << error.what() << "\n";
    return refuse(err::malformed, "internal error", 500);
}

GameService::Answer GameService::handle(const Route& route, const Fields& fields, std::string_view token,
                                        std::string_view peer) {
    Outcome outcome = refuse(err::malformed, "internal error", 500);
    const auto start = std::chrono::steady_clock::now();
    bool unavailable = false;
    try {
        // Returned from inside the try, so a throw from such a route still becomes a 503 or 500
        // answer.
        if (route.ownTransactions != nullptr) {
            OpenCall call{fields, storage_, economy_, options_, clock_(), peer};
            return answerOf(route.ownTransactions(call));
        }
        // GET routes only read: they run beside the writes and never wait for them.
        auto tx = storage_.begin(route.post ? Intent::Write : Intent::Read);
        outcome = run(route, fields, token, *tx);
    } catch (const StorageUnavailable& error) {
        std::cerr << "gameserver: " << route.path << " unavailable: " << error.what() << "\n";
        outcome = refuse(err::malformed, "the database is unavailable, try again", 503);
        unavailable = true;
    } catch (const std::exception& error) {
        outcome = failed(route, error);
    }
    // tx was destroyed when the try block closed, so the measured time includes ending the
    // transaction.
    countTransaction(start, unavailable);
    return answerOf(std::move(outcome));
}

std::optional<GameService::Answer> GameService::answerAtOnce(const Route& route, const Fields& fields,
                                                             std::string_view token) {
    // Turned away before any transaction is opened, as these routes may write or wait.
    if (route.post || route.ownTransactions != nullptr) return std::nullopt;
    Outcome outcome = refuse(err::malformed, "internal error", 500);
    const auto start = std::chrono::steady_clock::now();
    try {
        auto tx = storage_.beginReadWithoutWaiting();
        if (!tx) return std::nullopt;
        outcome = run(route, fields, token, *tx);
    } catch (const StorageUnavailable&) {
        return std::nullopt;  // it would have waited; a read changed nothing
    } catch (const std::exception& error) {
        outcome = failed(route, error);
    }
    // Reached only when an answer exists, so a request that falls back to handle() is counted
    // once, there.
    countTransaction(start, false);
    return answerOf(std::move(outcome));
}

void GameService::countTransaction(std::chrono::steady_clock::time_point start, bool unavailable) {
    const auto micros =
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start)
            .count();
    // Relaxed order is enough because the counters guard no other data. A reader may see one
    // request's time before its count.
    databaseMicros_.fetch_add(static_cast<uint64_t>(micros), std::memory_order_relaxed);
    transactions_.fetch_add(1, std::memory_order_relaxed);
    if (unavailable) unavailable_.fetch_add(1, std::memory_order_relaxed);
}

GameService::DatabaseStats GameService::databaseStats() const {
    return {transactions_.load(std::memory_order_relaxed), unavailable_.load(std::memory_order_relaxed),
            static_cast<double>(databaseMicros_.load(std::memory_order_relaxed)) / 1e6};
}

std::optional<std::vector<LedgerTotal>> GameService::ledgerTotals() {
    try {
        // The temporary transaction lives until the totals have been read, then ends without a
        // commit. This read is not part of databaseStats().
        return storage_.begin(Intent::Read)->ledgerTotals();
    } catch (const std::exception& error) {
        std::cerr << "gameserver: the ledger's totals could not be read: " << error.what() << "\n";
        return std::nullopt;
    }
}

}  // namespace server
