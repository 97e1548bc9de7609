/*
 * Runs a checkpoint after each interval on a background thread until the destructor stops and
 * joins it.
 */
#include "server/storage/sqlite/WalCheckpointer.h"

#include <iostream>

namespace server {

// thread_ is declared last, so run() starts with the other members already built.
WalCheckpointer::WalCheckpointer(const std::string& path, std::chrono::milliseconds interval)
    : db_(path), interval_(interval), thread_([this] { run(); }) {}

WalCheckpointer::~WalCheckpointer() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_one();
    thread_.join();
}

void WalCheckpointer::run() {
    std::unique_lock lock(mutex_);
    while (!wake_.wait_for(lock, interval_, [this] { return stopping_; })) {
        // An exception leaving the thread's function would end the process.
        try {
            db_.exec("PRAGMA wal_checkpoint(PASSIVE)");
        } catch (const std::exception& error) {
            std::cerr << "gameserver: checkpoint failed: " << error.what() << "\n";
        }
    }
}

}  // namespace server
