#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/data/Result.h"
#include "server/http/RequestRouter.h"

namespace server {

// Cross-origin access for the pages of the origins an operator names ("https://play.example.com"),
// and for no other: a browser page served from another address than the server's may call it only
// when its origin is on the list. Nothing is on it by default.
class CorsPolicy {
public:
    CorsPolicy() = default;
    explicit CorsPolicy(std::vector<std::string> origins) : origins_(std::move(origins)) {}

    // A comma-separated list of origins: scheme "http" or "https", a host, an optional port, and
    // nothing after it. The reason when one is not an origin ("*" is refused: it would admit all).
    static game::Result<CorsPolicy> parse(std::string_view list);

    bool allows(std::string_view origin) const;
    // The reply to a preflight (OPTIONS with Access-Control-Request-Method), nothing for any other
    // request: 204 with what the routes accept for a listed origin, 403 with the envelope otherwise.
    std::optional<HttpReply> preflight(std::string_view method, std::string_view origin,
                                       std::string_view requestMethod) const;
    // Lets the page of a listed origin read `reply`.
    void admit(HttpReply& reply, std::string_view origin) const;

private:
    std::vector<std::string> origins_;
};

}  // namespace server
