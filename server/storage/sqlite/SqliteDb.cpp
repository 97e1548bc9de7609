#include "server/storage/sqlite/SqliteDb.h"

#include <stdexcept>

#include "server/storage/Storage.h"

namespace server {
namespace {

bool unreachable(int code) {
    switch (code & 0xFF) {
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
        case SQLITE_CANTOPEN:
        case SQLITE_IOERR:
        case SQLITE_FULL:
        case SQLITE_PROTOCOL:
            return true;
        default:
            return false;
    }
}

[[noreturn]] void raise(int code, const std::string& message) {
    if (unreachable(code)) throw StorageUnavailable(message);
    throw std::runtime_error(message);
}

[[noreturn]] void fail(sqlite3* db, const char* what) {
    raise(sqlite3_extended_errcode(db), std::string(what) + ": " + sqlite3_errmsg(db));
}

// Long enough for another writer's ordinary transaction, short enough that a request on a database
// held by someone else is answered within a second.
constexpr int kBusyTimeoutMs = 700;

// SQLite's allocation statistics take one lock for the whole process on every allocation, which
// connections on several threads then queue for; nothing here reads them. It must be set before
// SQLite's first use, so before the first connection opens.
void leaveOutMemoryStatistics() {
    static const int once = sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
    (void)once;  // refused when SQLite was in use already: then it only costs the lock
}

}  // namespace

Statement::Statement(sqlite3* db, const std::string& sql) : db_(db) {
    if (sqlite3_prepare_v3(db, sql.c_str(), -1, SQLITE_PREPARE_PERSISTENT, &stmt_, nullptr) != SQLITE_OK) {
        fail(db, "prepare");
    }
}

Statement::~Statement() {
    sqlite3_finalize(stmt_);
}

Statement& Statement::bind(int index, int64_t value) {
    if (sqlite3_bind_int64(stmt_, index, value) != SQLITE_OK) fail(db_, "bind");
    return *this;
}

Statement& Statement::bind(int index, const std::string& value) {
    if (sqlite3_bind_text(stmt_, index, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT) !=
        SQLITE_OK) {
        fail(db_, "bind");
    }
    return *this;
}

bool Statement::step() {
    const int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    fail(db_, "step");
}

int Statement::run() {
    while (step()) {
    }
    return sqlite3_changes(db_);
}

int64_t Statement::integer(int column) const {
    return sqlite3_column_int64(stmt_, column);
}

bool Statement::isNull(int column) const {
    return sqlite3_column_type(stmt_, column) == SQLITE_NULL;
}

std::string Statement::text(int column) const {
    const auto* p = sqlite3_column_text(stmt_, column);
    return p ? std::string(reinterpret_cast<const char*>(p),
                           static_cast<size_t>(sqlite3_column_bytes(stmt_, column)))
             : std::string();
}

void Statement::reset() noexcept {
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
}

SqliteDb::SqliteDb(const std::string& path, Open open) {
    leaveOutMemoryStatistics();
    const int flags =
        SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX | (open == Open::CreateOrWrite ? SQLITE_OPEN_CREATE : 0);
    const int rc = sqlite3_open_v2(path.c_str(), &db_, flags, nullptr);
    if (rc != SQLITE_OK) {
        std::string message = db_ ? sqlite3_errmsg(db_) : "out of memory";
        sqlite3_close(db_);
        raise(rc, "cannot open database " + path + ": " + message);
    }
    sqlite3_busy_timeout(db_, kBusyTimeoutMs);
    if (open == Open::ReadOnly) exec("PRAGMA query_only = 1");
}

SqliteDb::~SqliteDb() {
    statements_.clear();
    sqlite3_close(db_);
}

void SqliteDb::exec(const char* sql) {
    char* error = nullptr;
    if (const int rc = sqlite3_exec(db_, sql, nullptr, nullptr, &error); rc != SQLITE_OK) {
        std::string message = error ? error : "unknown error";
        sqlite3_free(error);
        raise(rc, std::string("sql: ") + message);
    }
}

void SqliteDb::resetStatements() noexcept {
    for (auto& [sql, statement] : statements_)
        statement.reset();
}

Statement& SqliteDb::prepare(const char* sql) {
    auto it = statements_.find(sql);
    if (it == statements_.end()) it = statements_.try_emplace(sql, db_, sql).first;
    it->second.reset();
    return it->second;
}

}  // namespace server
