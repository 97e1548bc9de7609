#include "server/storage/postgres/PgConnection.h"

#include <cstring>
#include <stdexcept>
#include <vector>

#include "server/storage/Storage.h"

namespace server {
namespace {

// Error classes that say the database could not do it now rather than that our SQL is wrong:
// connection trouble, a conflict or deadlock the other transaction won, a lock not granted in time,
// a server shutting down or out of resources.
bool mayPass(const char* sqlstate) {
    if (sqlstate == nullptr) return true;  // no answer at all: the connection is gone
    static constexpr const char* kPassing[] = {"08", "40", "53", "55P03", "57P01", "57P02", "57P03", "57014"};
    for (const char* prefix : kPassing) {
        if (std::strncmp(sqlstate, prefix, std::strlen(prefix)) == 0) return true;
    }
    return false;
}

// Waits long enough for another server's ordinary transaction on the same account, short enough
// that the request is answered within a second.
constexpr const char* kSessionSettings =
    "SET lock_timeout = '700ms'; SET statement_timeout = '10s'; "
    "SET idle_in_transaction_session_timeout = '60s'; SET client_min_messages = warning";

}  // namespace

int PgResult::changed() const {
    const char* n = PQcmdTuples(result_);
    return (n && *n) ? std::stoi(n) : 0;
}

int64_t PgResult::integer(int row, int column) const {
    const char* value = PQgetvalue(result_, row, column);
    return (value && *value) ? std::stoll(value) : 0;
}

std::string PgResult::text(int row, int column) const {
    return std::string(PQgetvalue(result_, row, column),
                       static_cast<size_t>(PQgetlength(result_, row, column)));
}

PgConnection::PgConnection(const std::string& url) {
    // Ours first: what the address itself sets wins.
    const char* keys[] = {"connect_timeout", "application_name", "dbname", nullptr};
    const char* values[] = {"2", "gameserver", url.c_str(), nullptr};
    conn_ = PQconnectdbParams(keys, values, 1);
    if (conn_ == nullptr) throw StorageUnavailable("cannot connect to the database: out of memory");
    if (PQstatus(conn_) != CONNECTION_OK) {
        std::string message = PQerrorMessage(conn_);
        PQfinish(conn_);
        conn_ = nullptr;
        while (!message.empty() && message.back() == '\n')
            message.pop_back();
        throw StorageUnavailable("cannot connect to the database: " + message);
    }
    exec(kSessionSettings);
}

PgConnection::~PgConnection() {
    if (conn_) PQfinish(conn_);
}

PgResult PgConnection::checked(PGresult* result, const char* what) {
    PgResult owned(result);
    const auto status = result ? PQresultStatus(result) : PGRES_FATAL_ERROR;
    if (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK) return owned;
    const char* sqlstate = result ? PQresultErrorField(result, PG_DIAG_SQLSTATE) : nullptr;
    std::string message =
        std::string(what) + ": " + (result ? PQresultErrorMessage(result) : PQerrorMessage(conn_));
    while (!message.empty() && message.back() == '\n')
        message.pop_back();
    if (mayPass(sqlstate) || PQstatus(conn_) != CONNECTION_OK) throw StorageUnavailable(message);
    throw std::runtime_error(message);
}

PgResult PgConnection::run(const char* sql, std::initializer_list<PgValue> params) {
    auto it = prepared_.find(sql);
    if (it == prepared_.end()) {
        std::string name = "s" + std::to_string(prepared_.size() + 1);
        checked(PQprepare(conn_, name.c_str(), sql, static_cast<int>(params.size()), nullptr), "prepare");
        it = prepared_.emplace(sql, std::move(name)).first;
    }
    std::vector<const char*> values;
    std::vector<int> lengths;
    for (const auto& p : params) {
        values.push_back(p.c_str());
        lengths.push_back(p.size());
    }
    return checked(PQexecPrepared(conn_, it->second.c_str(), static_cast<int>(params.size()), values.data(),
                                  lengths.data(), nullptr, 0),
                   "query");
}

void PgConnection::exec(const char* sql) {
    checked(PQexec(conn_, sql), "sql");
}

void PgConnection::execQuietly(const char* sql) noexcept {
    PQclear(PQexec(conn_, sql));
}

bool PgConnection::reusable() const {
    return PQstatus(conn_) == CONNECTION_OK && PQtransactionStatus(conn_) == PQTRANS_IDLE;
}

bool isPostgresUrl(const std::string& db) {
    return db.rfind("postgresql://", 0) == 0 || db.rfind("postgres://", 0) == 0;
}

}  // namespace server
