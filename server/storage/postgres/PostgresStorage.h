#pragma once

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "server/storage/Storage.h"
#include "server/storage/postgres/PgConnection.h"

namespace server {

// Accounts in a PostgreSQL database that several gameservers share. Each transaction has a
// connection of the pool to itself. A write locks each account's row before it first reads or
// changes anything of that account, so that two requests for one player, on this server or
// another, take turns while other players' requests run beside them; a new account's sign-in holds
// a lock on its credential instead. Reads see one snapshot and take no locks.
class PostgresStorage : public Storage {
public:
    // Connects the first connection and migrates the schema; throws when either fails.
    PostgresStorage(const std::string& url, int poolSize);
    ~PostgresStorage() override;

    std::unique_ptr<Transaction> begin(Intent intent) override;
    // Always nothing: every statement is a round trip to the database server, which an event loop
    // must not wait for.
    std::unique_ptr<Transaction> beginReadWithoutWaiting() override { return nullptr; }

    // How long a transaction waits for a free connection before the database counts as unavailable.
    static constexpr std::chrono::milliseconds kPoolWait{700};

private:
    std::unique_ptr<PgConnection> take();
    void giveBack(std::unique_ptr<PgConnection> connection);

    const std::string url_;
    const int poolSize_;
    std::mutex mutex_;
    std::condition_variable returned_;
    std::vector<std::unique_ptr<PgConnection>> idle_;
    int open_ = 0;  // idle or lent
};

}  // namespace server
