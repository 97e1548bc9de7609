#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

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

private:
    Outcome run(const Route& route, const Fields& fields, std::string_view token, Transaction& tx);
    Outcome failed(const Route& route, const std::exception& error) const;

    Storage& storage_;
    Economy economy_;
    ServiceOptions options_;
    Clock clock_;
};

// The token of an "Authorization: Bearer <token>" header; empty for anything else.
std::string_view bearerToken(std::string_view authorization);

}  // namespace server
