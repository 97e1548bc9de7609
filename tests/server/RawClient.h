/*
 * Splits a running server's base URL into an origin, which the HTTP client connects to, and a path
 * prefix, which goes in front of each requested path. Callers pass the route alone, and login
 * gives them the token that get and post send as a bearer header. The address is copied at
 * construction, so a server restarted on another port needs a new client.
 */
#pragma once

#include <httplib.h>

#include <string>
#include <utility>

#include <nlohmann/json.hpp>

#include "game/net/ApiRoutes.h"
#include "tests/server/ServerProcess.h"

namespace testing_server {

// Plain HTTP calls to a ServerProcess, for the tests that load or probe the server itself rather
// than drive it through the game.
class RawClient {
public:
    explicit RawClient(const ServerProcess& server) {
        const std::string& base = server.baseUrl();  // http://127.0.0.1:PORT/prefix
        // Searching after :// skips the scheme's own slashes. The server must be running: an empty
        // base URL has no slash and makes the second substr throw.
        const auto slash = base.find('/', base.find("://") + 3);
        origin_ = base.substr(0, slash);
        prefix_ = base.substr(slash);
        client_ = std::make_unique<httplib::Client>(origin_);
        client_->set_read_timeout(30, 0);
    }

    // A device login: uid and token.
    std::pair<std::string, std::string> login(const std::string& openId) {
        auto res = client_->Post(prefix_ + std::string(game::api::route::login),
                                 httplib::Params{{std::string(game::api::key::openId), openId},
                                                 {std::string(game::api::key::token), "token"}});
        if (!res) return {};
        auto data = nlohmann::json::parse(res->body, nullptr, false)["data"];
        // A reply without a uid gives two empty strings, the same as no reply at all.
        if (!data.is_object() || !data.contains("uid")) return {};
        return {data["uid"], data["token"]};
    }
    httplib::Result get(const std::string& path, const std::string& token = "") {
        return client_->Get(prefix_ + path, headers(token));
    }
    httplib::Result post(const std::string& path, const httplib::Params& form, const std::string& token) {
        return client_->Post(prefix_ + path, headers(token), form);
    }
    const std::string& prefix() const { return prefix_; }

private:
    static httplib::Headers headers(const std::string& token) {
        // Without a token the header is left out, not sent empty.
        if (token.empty()) return {};
        return {{"Authorization", "Bearer " + token}};
    }

    std::string origin_;
    std::string prefix_;
    std::unique_ptr<httplib::Client> client_;
};

}  // namespace testing_server
