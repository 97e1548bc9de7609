#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string_view>

#include "server/economy/Economy.h"
#include "server/http/Fields.h"
#include "server/http/Outcome.h"
#include "server/storage/Storage.h"

namespace server {

struct ServiceOptions {
    bool devLogin = false;
    int64_t sessionSeconds = 7 * 86400;
};

// Everything a route handler works with. `uid` is the authenticated player (0 on open routes);
// the handler's changes are committed only when it answers success.
struct Call {
    const Fields& fields;
    Transaction& tx;
    const Economy& economy;
    const ServiceOptions& options;
    int64_t now = 0;
    int64_t uid = 0;
};

// What a route that opens its own transactions works with: the phone accounts, whose slow password
// hash runs between two transactions and never holds the write turn, and whose refused attempts are
// counted all the same. `peer` is the client's address.
struct OpenCall {
    const Fields& fields;
    Storage& storage;
    const Economy& economy;
    const ServiceOptions& options;
    int64_t now = 0;
    std::string_view peer;
};

enum class Access {
    Open,     // the logins and the health check
    Player,   // the token must belong to the "uid" the request names
    Session,  // any live token (the ranking names no player)
};

struct Route {
    std::string_view path;
    bool post = false;
    Access access = Access::Player;
    Outcome (*handler)(Call&) = nullptr;
    // Instead of `handler`, for an open route that runs its own transactions.
    Outcome (*ownTransactions)(OpenCall&) = nullptr;
};

// Every route the server answers, under the base path prefix.
std::span<const Route> routeTable();

}  // namespace server
