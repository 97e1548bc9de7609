#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

#include "server/storage/sqlite/SqliteDb.h"

namespace server {

// Copies the write-ahead log back into the database file from a thread and connection of its own.
// SQLite would otherwise do it inside whichever commit fills the log, and that commit's fsync would
// hold up every request queued behind it. A passive checkpoint waits for no one.
class WalCheckpointer {
public:
    WalCheckpointer(const std::string& path, std::chrono::milliseconds interval);
    ~WalCheckpointer();
    WalCheckpointer(const WalCheckpointer&) = delete;
    WalCheckpointer& operator=(const WalCheckpointer&) = delete;

private:
    void run();

    SqliteDb db_;
    std::chrono::milliseconds interval_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool stopping_ = false;
    std::thread thread_;
};

}  // namespace server
