/*
 * Reads and writes the phone accounts, their codes and the counts of login attempts, one SQL
 * statement per function, through the connection's cached statements. None of the functions begins
 * a transaction; SqliteTransaction calls them within its own. A lookup stops at its first row and
 * leaves the statement open there, until the same SQL is prepared again or the transaction resets
 * its statements at its end.
 */
#include "server/storage/sqlite/SqlitePhoneAccounts.h"

namespace server::sqlite_phone {

// The key ties a phone number to one account, and UNIQUE on uid ties an account to one number.
const char* const kSchema = R"sql(
CREATE TABLE IF NOT EXISTS phone_accounts(
    phone TEXT PRIMARY KEY,
    uid INTEGER NOT NULL UNIQUE,
    password_hash TEXT NOT NULL) WITHOUT ROWID;
CREATE TABLE IF NOT EXISTS phone_codes(
    phone TEXT PRIMARY KEY,
    code_hash TEXT NOT NULL,
    expires_at INTEGER NOT NULL,
    wrong_tries INTEGER NOT NULL DEFAULT 0) WITHOUT ROWID;
CREATE TABLE IF NOT EXISTS login_attempts(
    subject TEXT PRIMARY KEY,
    failures INTEGER NOT NULL,
    window_start INTEGER NOT NULL,
    locked_until INTEGER NOT NULL) WITHOUT ROWID;
)sql";

// `phone` is copied from the argument, since the matching row has that very key.
std::optional<PhoneAccountRow> account(SqliteDb& db, const std::string& phone) {
    auto& s = db.prepare("SELECT uid, password_hash FROM phone_accounts WHERE phone = ?");
    s.bind(1, phone);
    if (!s.step()) return std::nullopt;
    return PhoneAccountRow{phone, s.integer(0), s.text(1)};
}

// A plain INSERT: a number or a uid that is already taken violates a constraint and throws instead
// of overwriting the account.
void addAccount(SqliteDb& db, const PhoneAccountRow& row) {
    db.prepare("INSERT INTO phone_accounts(phone, uid, password_hash) VALUES (?, ?, ?)")
        .bind(1, row.phone)
        .bind(2, row.uid)
        .bind(3, row.passwordHash)
        .run();
}

// The count of changed rows is dropped, so the caller is not told when no row matched.
void setPassword(SqliteDb& db, const std::string& phone, const std::string& passwordHash) {
    db.prepare("UPDATE phone_accounts SET password_hash = ? WHERE phone = ?")
        .bind(1, passwordHash)
        .bind(2, phone)
        .run();
}

std::optional<PhoneCodeRow> code(SqliteDb& db, const std::string& phone) {
    auto& s = db.prepare("SELECT code_hash, expires_at, wrong_tries FROM phone_codes WHERE phone = ?");
    s.bind(1, phone);
    if (!s.step()) return std::nullopt;
    return PhoneCodeRow{s.text(0), s.integer(1), static_cast<int>(s.integer(2))};
}

// REPLACE keeps one code per number: the earlier row goes with its hash, expiry and tries, and all
// the values of `code` take its place, including the count of wrong tries.
void putCode(SqliteDb& db, const std::string& phone, const PhoneCodeRow& code) {
    db.prepare(
          "INSERT OR REPLACE INTO phone_codes(phone, code_hash, expires_at, wrong_tries) VALUES (?, ?, ?, ?)")
        .bind(1, phone)
        .bind(2, code.codeHash)
        .bind(3, code.expiresAt)
        .bind(4, static_cast<int64_t>(code.wrongTries))
        .run();
}

void deleteCode(SqliteDb& db, const std::string& phone) {
    db.prepare("DELETE FROM phone_codes WHERE phone = ?").bind(1, phone).run();
}

// No row gives a value-initialised AttemptRow instead of nullopt, so a caller handles a first
// attempt like a later one.
AttemptRow attempts(SqliteDb& db, const std::string& subject) {
    auto& s = db.prepare("SELECT failures, window_start, locked_until FROM login_attempts WHERE subject = ?");
    s.bind(1, subject);
    if (!s.step()) return {};
    return AttemptRow{static_cast<int>(s.integer(0)), s.integer(1), s.integer(2)};
}

// Writes the whole row, so a caller that changes one value must pass the others along as it read
// them.
void setAttempts(SqliteDb& db, const std::string& subject, const AttemptRow& row) {
    db.prepare(
          "INSERT OR REPLACE INTO login_attempts(subject, failures, window_start, locked_until) "
          "VALUES (?, ?, ?, ?)")
        .bind(1, subject)
        .bind(2, static_cast<int64_t>(row.failures))
        .bind(3, row.windowStart)
        .bind(4, row.lockedUntil)
        .run();
}

}  // namespace server::sqlite_phone
