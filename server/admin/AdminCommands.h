#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/data/Result.h"
#include "server/economy/Economy.h"
#include "server/storage/Storage.h"

namespace server {

// Sends one mail with a gold reward to a player, or to every player when `uid` is empty; the number
// of mails sent, or why none was.
game::Result<int64_t> sendMailCommand(Storage& storage, const Economy& economy, std::optional<int64_t> uid,
                                      int64_t gold, const std::string& title, const std::string& text,
                                      int64_t now);

// Every account whose gold is not the sum of its ledger; none when the books balance.
std::vector<LedgerMismatch> auditCommand(Storage& storage);

// A player's account as JSON (gold, nickname, holdings, talents, mail), or nothing for an unknown id.
std::optional<nlohmann::json> showAccountCommand(Storage& storage, int64_t uid);

// A fresh code for a phone number, replacing any earlier one: valid for kCodeSeconds and once. It
// is stored only hashed; the caller prints it for the operator to pass on (there is no SMS here).
game::Result<std::string> issueCodeCommand(Storage& storage, const std::string& phone, int64_t now);

}  // namespace server
