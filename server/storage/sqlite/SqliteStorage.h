#pragma once

#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "server/storage/Storage.h"
#include "server/storage/sqlite/SqliteDb.h"

namespace server {

// Accounts in one SQLite file (":memory:" for a throw-away one). Writes take turns on one
// connection: SQLite writes one at a time anyway, and the turn-taking is what keeps a player's
// concurrent requests from spending the same gold twice. Reads run on connections of their own
// (the write-ahead log gives each a snapshot), so they never queue behind a write. The log is copied
// back by SQLite's automatic checkpoints and cut back to a bounded size after each.
class SqliteStorage : public Storage {
public:
    explicit SqliteStorage(const std::string& path);
    std::unique_ptr<Transaction> begin(Intent intent) override;
    std::unique_ptr<Transaction> beginReadWithoutWaiting() override;

    // How long a write waits for its turn and the file's lock before the database counts as
    // unavailable: well within the second a request may wait.
    static constexpr std::chrono::milliseconds kTurnWait{700};

private:
    std::unique_ptr<SqliteDb> readConnection();
    std::unique_ptr<Transaction> readOn(std::unique_ptr<SqliteDb> reader, std::chrono::milliseconds wait);
    void giveBack(std::unique_ptr<SqliteDb> db);

    const std::string path_;
    const bool inMemory_;
    std::timed_mutex writeTurn_;
    SqliteDb writer_;
    std::mutex idleMutex_;
    std::vector<std::unique_ptr<SqliteDb>> idleReaders_;
};

}  // namespace server
