#pragma once

#include <optional>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/net/HttpClient.h"

namespace game {

// How a finished request to the game server ended, for the callers that must tell the player or keep
// what they sent: carried out, refused by the server's error envelope, never answered (no connection,
// time-out, a server error), or answered by something that is not our server.
struct ReplyOutcome {
    enum class Kind { Done, Refused, Unanswered, Unreadable };
    Kind kind = Kind::Unanswered;
    nlohmann::json data;  // the reply's "data" object when there was one
    int errCode = 0;      // the refusal's "errCode"; 0 when it carried none
};

// A body that is a JSON object whose "data", when present, is an object.
bool isEnvelope(std::string_view text);

// An error envelope counts as a refusal on HTTP 200 and 4xx; 5xx means the server failed, not that it
// refused, so the request may be tried again.
ReplyOutcome readOutcome(const engine::HttpResult& request);

}  // namespace game
