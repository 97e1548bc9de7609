#pragma once

#include <sqlite3.h>

#include <chrono>
#include <cstdint>
#include <map>
#include <optional>
#include <string>

namespace server {

// A prepared statement with positional parameters; values are always bound, never spliced into SQL.
class Statement {
public:
    Statement(sqlite3* db, const std::string& sql);
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    Statement& bind(int index, int64_t value);
    Statement& bind(int index, const std::string& value);
    // Next row: true while there is one. Resets bindings on the next first bind after the end.
    bool step();
    // Runs to the end; the number of rows changed.
    int run();
    int64_t integer(int column) const;
    bool isNull(int column) const;
    std::string text(int column) const;
    void reset() noexcept;

private:
    sqlite3* db_;
    sqlite3_stmt* stmt_ = nullptr;
};

// One connection with its statements prepared once and reused. Errors throw std::runtime_error,
// StorageUnavailable for those that say the file is locked, gone or failing rather than our SQL.
class SqliteDb {
public:
    enum class Open {
        CreateOrWrite,  // the file is made when missing
        ReadOnly,       // the file must exist; the connection refuses to write
    };
    explicit SqliteDb(const std::string& path, Open open = Open::CreateOrWrite);
    ~SqliteDb();
    SqliteDb(const SqliteDb&) = delete;
    SqliteDb& operator=(const SqliteDb&) = delete;

    void exec(const char* sql);
    // For destructors: errors are dropped (a failed rollback leaves SQLite rolling back itself).
    void execQuietly(const char* sql) noexcept { sqlite3_exec(db_, sql, nullptr, nullptr, nullptr); }
    // How long a statement waits for a lock someone else holds before it fails.
    void setBusyTimeout(std::chrono::milliseconds wait) noexcept {
        sqlite3_busy_timeout(db_, static_cast<int>(wait.count()));
    }
    // The cached statement for `sql`, reset and ready for binding.
    Statement& prepare(const char* sql);
    // Ends every statement's read, so that the transaction's end leaves no snapshot open behind it.
    void resetStatements() noexcept;
    int64_t lastInsertId() const { return sqlite3_last_insert_rowid(db_); }

private:
    sqlite3* db_ = nullptr;
    std::map<std::string, Statement, std::less<>> statements_;  // found without copying the SQL
};

}  // namespace server
