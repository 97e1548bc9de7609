#pragma once

#include <string>

#include <nlohmann/json.hpp>

#include "game/data/Result.h"

namespace server {

// A refused request: the errCode for the envelope, a message for the log and the reply, and the
// HTTP status (200 for refusals the client reads, 4xx for requests it should never have sent).
struct ApiError {
    int errCode = 0;
    std::string msg;
    int httpStatus = 200;
};

// What a route answers: the "data" object, or why not.
using Outcome = game::Result<nlohmann::json, ApiError>;

inline Outcome refuse(int errCode, std::string msg, int httpStatus = 200) {
    return Outcome::failure({errCode, std::move(msg), httpStatus});
}

// {"code": 0, "msg": "ok", "data": {...}} or {"code": errCode, "msg": why, "data": {"errCode": errCode}}.
// Takes the outcome, so that its data is moved rather than copied.
nlohmann::json envelope(Outcome outcome);

}  // namespace server
