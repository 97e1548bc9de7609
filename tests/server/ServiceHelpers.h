#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>

#include "server/economy/Economy.h"
#include "server/routes/Call.h"

namespace server::testing_service {

// The route of that path in the server's table.
inline const Route& routeOf(std::string_view path) {
    auto table = routeTable();
    return *std::find_if(table.begin(), table.end(), [&](const Route& r) { return r.path == path; });
}

// The shipped economy, as the server loads it.
inline Economy economy() {
    auto loaded = loadEconomy(HORDE_CONTENT_DIR, std::string(HORDE_CONTENT_DIR) + "/server/economy.json");
    EXPECT_TRUE(loaded) << (loaded ? "" : loaded.error());
    return std::move(loaded).value();
}

}  // namespace server::testing_service
