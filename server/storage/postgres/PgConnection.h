#pragma once

#include <libpq-fe.h>

#include <cstdint>
#include <initializer_list>
#include <map>
#include <string>

namespace server {

// One bound parameter, sent as text; values never become part of the SQL.
class PgValue {
public:
    PgValue(int64_t value) : text_(std::to_string(value)) {}
    PgValue(int value) : text_(std::to_string(value)) {}
    PgValue(bool value) : text_(value ? "true" : "false") {}
    PgValue(std::string value) : text_(std::move(value)) {}
    const char* c_str() const { return text_.c_str(); }
    int size() const { return static_cast<int>(text_.size()); }

private:
    std::string text_;
};

// The rows of one statement; owns libpq's result.
class PgResult {
public:
    explicit PgResult(PGresult* result) : result_(result) {}
    ~PgResult() { PQclear(result_); }
    PgResult(PgResult&& other) noexcept : result_(other.result_) { other.result_ = nullptr; }
    PgResult(const PgResult&) = delete;
    PgResult& operator=(const PgResult&) = delete;
    PgResult& operator=(PgResult&&) = delete;

    int rows() const { return PQntuples(result_); }
    // Rows an INSERT, UPDATE or DELETE changed.
    int changed() const;
    bool isNull(int row, int column) const { return PQgetisnull(result_, row, column) != 0; }
    int64_t integer(int row, int column) const;
    bool boolean(int row, int column) const { return *PQgetvalue(result_, row, column) == 't'; }
    std::string text(int row, int column) const;

private:
    PGresult* result_;
};

// One connection to a PostgreSQL server, its statements prepared once and reused. A request waits at
// most `lock_timeout` for another transaction's lock. Errors throw std::runtime_error, and
// StorageUnavailable for those that may pass (the server gone or restarting, a lock not granted in
// time, a deadlock or a conflict the other side won): the request may be tried again.
class PgConnection {
public:
    explicit PgConnection(const std::string& url);
    ~PgConnection();
    PgConnection(const PgConnection&) = delete;
    PgConnection& operator=(const PgConnection&) = delete;

    // Runs one statement, prepared on first use, with its parameters bound as $1, $2, ...
    PgResult run(const char* sql, std::initializer_list<PgValue> params = {});
    // Runs statements without parameters (transaction control, schema).
    void exec(const char* sql);
    // For destructors: errors are dropped.
    void execQuietly(const char* sql) noexcept;
    // Outside a transaction and still connected: fit to serve the next one.
    bool reusable() const;

private:
    PgResult checked(PGresult* result, const char* what);

    PGconn* conn_ = nullptr;
    std::map<std::string, std::string, std::less<>> prepared_;  // SQL -> statement name
};

// True for the addresses that name a PostgreSQL database rather than a SQLite file.
bool isPostgresUrl(const std::string& db);

}  // namespace server
