/*
 * Wraps a route's outcome in the JSON reply, repeating a refusal's errCode inside "data"; the HTTP
 * status is not part of it, so the caller must send that itself.
 */
#include "server/http/Outcome.h"

#include "game/net/ApiRoutes.h"

namespace server {

nlohmann::json envelope(Outcome outcome) {
    namespace key = game::api::key;
    nlohmann::json reply = nlohmann::json::object();
    if (outcome) {
        reply[key::code] = 0;
        reply[key::msg] = "ok";
        reply[key::data] = std::move(outcome).value();
    } else {
        const ApiError& e = outcome.error();
        reply[key::code] = e.errCode;
        reply[key::msg] = e.msg;
        reply[key::data] = {{key::errCode, e.errCode}};
    }
    return reply;
}

}  // namespace server
