#pragma once

#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

#include "server/economy/Economy.h"
#include "server/storage/Storage.h"

namespace server {

// The account for a login credential, opened with the starter set and the welcome mail when new.
int64_t findOrOpenAccount(Transaction& tx, const Economy& economy, const std::string& credentialHash,
                          int64_t now);

// A mail with an optional gold reward, kept for the economy's mail time.
int64_t sendMail(Transaction& tx, const Economy& economy, int64_t uid, const std::string& title,
                 const std::string& content, int64_t gold, int64_t now);

// A gold amount as the reward records the client reads ([] for none).
nlohmann::json goldRewards(int64_t gold);

}  // namespace server
