#pragma once

#include <memory>
#include <mutex>
#include <string>

#include "server/storage/Storage.h"
#include "server/storage/sqlite/SqliteDb.h"
#include "server/storage/sqlite/WalCheckpointer.h"

namespace server {

// Accounts in one SQLite file (":memory:" for a throw-away one). One connection serves every
// transaction in turn; SQLite writes one at a time anyway, and the turn-taking is what keeps a
// player's concurrent requests from spending the same gold twice.
class SqliteStorage : public Storage {
public:
    explicit SqliteStorage(const std::string& path);
    std::unique_ptr<Transaction> begin() override;

private:
    std::mutex turn_;
    SqliteDb db_;
    std::unique_ptr<WalCheckpointer> checkpointer_;  // none for ":memory:"
};

}  // namespace server
