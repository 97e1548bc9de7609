/*
 * Builds the SQLite schema step by step and records how far a database has come. migrateSqlite()
 * takes the write lock, reads the highest recorded version, runs the entries of kMigrations above
 * it in table order and commits them together with their records, so a database is either brought
 * fully up to date or left as it was. The first entry has to cope with tables that already exist,
 * because a database without records counts as version 0 whatever it holds.
 */
#include "server/storage/sqlite/SqliteMigrations.h"

#include <iterator>
#include <string>
#include <utility>

#include "server/storage/SchemaVersion.h"
#include "server/storage/sqlite/SqlitePhoneAccounts.h"

namespace server {
namespace {

// The schema as it stood before migrations were recorded. Every statement holds on a database of
// any earlier build too, carrying its rows over, so such a database starts here as well.
constexpr const char* kSchema = R"sql(
CREATE TABLE IF NOT EXISTS accounts(
    uid INTEGER PRIMARY KEY AUTOINCREMENT,
    credential TEXT NOT NULL UNIQUE,
    nickname TEXT NOT NULL,
    gold INTEGER NOT NULL DEFAULT 0 CHECK (gold >= 0),
    head_image INTEGER NOT NULL DEFAULT 0,
    nickname_set INTEGER NOT NULL DEFAULT 0,
    ad_gold_count INTEGER NOT NULL DEFAULT 0,
    ad_gold_day INTEGER NOT NULL DEFAULT 0,
    total_kills INTEGER NOT NULL DEFAULT 0,
    created_at INTEGER NOT NULL);
CREATE INDEX IF NOT EXISTS accounts_by_gold ON accounts(gold DESC, uid);
CREATE TABLE IF NOT EXISTS sessions(
    uid INTEGER PRIMARY KEY,
    token_hash TEXT NOT NULL UNIQUE,
    expires_at INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS owned(
    uid INTEGER NOT NULL, kind INTEGER NOT NULL, item INTEGER NOT NULL,
    PRIMARY KEY (uid, kind, item)) WITHOUT ROWID;
CREATE TABLE IF NOT EXISTS talents(
    uid INTEGER NOT NULL, talent INTEGER NOT NULL, level INTEGER NOT NULL, spent INTEGER NOT NULL,
    PRIMARY KEY (uid, talent)) WITHOUT ROWID;
CREATE TABLE IF NOT EXISTS ads(
    uid INTEGER NOT NULL, ad_id INTEGER NOT NULL, last_at INTEGER NOT NULL,
    PRIMARY KEY (uid, ad_id)) WITHOUT ROWID;
CREATE TABLE IF NOT EXISTS mails(
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    uid INTEGER NOT NULL,
    title TEXT NOT NULL, content TEXT NOT NULL,
    gold INTEGER NOT NULL, taken INTEGER NOT NULL DEFAULT 0,
    created_at INTEGER NOT NULL, expires_at INTEGER NOT NULL);
CREATE INDEX IF NOT EXISTS mails_by_uid ON mails(uid, id);
CREATE TABLE IF NOT EXISTS battle_runs(
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    uid INTEGER NOT NULL,
    started_at INTEGER NOT NULL,
    ended_at INTEGER,
    credited INTEGER NOT NULL DEFAULT 0,
    hero_trial INTEGER NOT NULL DEFAULT 0,
    map_trial INTEGER NOT NULL DEFAULT 0);
CREATE TABLE IF NOT EXISTS trials(
    uid INTEGER NOT NULL, kind INTEGER NOT NULL,
    PRIMARY KEY (uid, kind)) WITHOUT ROWID;
CREATE INDEX IF NOT EXISTS battle_runs_by_uid ON battle_runs(uid, id);
-- an older database's one open battle per account carries over
CREATE TABLE IF NOT EXISTS battles(uid INTEGER PRIMARY KEY, started_at INTEGER NOT NULL);
INSERT INTO battle_runs(uid, started_at) SELECT uid, started_at FROM battles ORDER BY started_at;
DROP TABLE battles;
CREATE TABLE IF NOT EXISTS ledger(
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    uid INTEGER NOT NULL,
    amount INTEGER NOT NULL,
    reason TEXT NOT NULL,
    source INTEGER NOT NULL,
    at INTEGER NOT NULL);
CREATE INDEX IF NOT EXISTS ledger_by_uid ON ledger(uid, id);
-- the gold of accounts from before the ledger is their opening row
INSERT INTO ledger(uid, amount, reason, source, at)
    SELECT uid, gold, 'carriedOver', 0, CAST(strftime('%s', 'now') AS INTEGER) FROM accounts
    WHERE gold <> 0 AND NOT EXISTS (SELECT 1 FROM ledger l WHERE l.uid = accounts.uid);
-- player ids start at 10001
INSERT INTO sqlite_sequence(name, seq) SELECT 'accounts', 10000
    WHERE NOT EXISTS (SELECT 1 FROM sqlite_sequence WHERE name = 'accounts');
)sql";

// Columns that came after a table was first made: a database from before lacks them.
void addMissingColumns(SqliteDb& db) {
    // Each pair is the column to look for and the statement that adds it. SQLite refuses to add a
    // NOT NULL column without a non-null DEFAULT, which is also the value the existing rows get.
    static constexpr std::pair<const char*, const char*> kAdded[] = {
        {"credited", "ALTER TABLE battle_runs ADD COLUMN credited INTEGER NOT NULL DEFAULT 0"},
        {"hero_trial", "ALTER TABLE battle_runs ADD COLUMN hero_trial INTEGER NOT NULL DEFAULT 0"},
        {"map_trial", "ALTER TABLE battle_runs ADD COLUMN map_trial INTEGER NOT NULL DEFAULT 0"},
    };
    for (const auto& [column, sql] : kAdded) {
        // ADD COLUMN fails on a column that exists and has no IF NOT EXISTS form, so the table is
        // asked first.
        auto& has = db.prepare("SELECT count(*) FROM pragma_table_info('battle_runs') WHERE name = ?");
        has.bind(1, std::string(column));
        const bool present = has.step() && has.integer(0) > 0;
        // The count's one row leaves the statement in the middle of its read; this ends it before
        // the table is altered.
        has.reset();
        if (!present) db.exec(sql);
    }
}

// The order matters: kSchema makes a missing battle_runs with all three columns, while IF NOT
// EXISTS leaves an older one as it is, and only then can addMissingColumns() fill in what that one
// lacks.
void accountsAndLedger(SqliteDb& db) {
    // An empty `battles` is made when there is none, so that copying from it and dropping it work
    // on a new database too.
    db.exec(kSchema);
    addMissingColumns(db);
}

void phoneAccounts(SqliteDb& db) {
    db.exec(sqlite_phone::kSchema);
}

// One schema step. `apply` runs inside the transaction of migrateSqlite(), so it must not begin or
// commit one itself.
struct Migration {
    int64_t version;
    void (*apply)(SqliteDb&);
};

// In order; a released migration never changes, a new one goes at the end.
constexpr Migration kMigrations[] = {
    {1, &accountsAndLedger},
    {2, &phoneAccounts},
};

// MAX over an empty table is NULL, which COALESCE turns into 0, below the first migration's
// version, so a database without records gets them all.
int64_t appliedVersion(SqliteDb& db) {
    auto& s = db.prepare("SELECT COALESCE(MAX(version), 0) FROM schema_migrations");
    const int64_t version = s.step() ? s.integer(0) : 0;
    s.reset();
    return version;
}

}  // namespace

// Takes the last entry's version, 2 with the table above, and so relies on the entries being in
// ascending order.
int64_t sqliteSchemaVersion() {
    return std::prev(std::end(kMigrations))->version;
}

void migrateSqlite(SqliteDb& db) {
    // The write lock is taken before the version is read: of two processes starting on one file,
    // the second waits and then sees what the first recorded. It stands outside the try because a
    // failed BEGIN leaves nothing to roll back.
    db.exec("BEGIN IMMEDIATE");
    try {
        db.exec(
            "CREATE TABLE IF NOT EXISTS schema_migrations("
            "version INTEGER PRIMARY KEY, applied_at INTEGER NOT NULL)");
        const int64_t applied = appliedVersion(db);
        refuseNewerSchema(applied, sqliteSchemaVersion());
        for (const auto& migration : kMigrations) {
            // With version 1 recorded, entry 1 is skipped and entry 2 runs; with 2 recorded,
            // nothing runs.
            if (migration.version <= applied) continue;
            migration.apply(db);
            // Written in the migration's own transaction, so that neither can be kept without the
            // other.
            db.prepare(
                  "INSERT INTO schema_migrations(version, applied_at) "
                  "VALUES (?, CAST(strftime('%s', 'now') AS INTEGER))")
                .bind(1, migration.version)
                .run();
        }
        db.resetStatements();
        db.exec("COMMIT");
    } catch (...) {
        db.resetStatements();
        // SQLite rolls back CREATE, ALTER and DROP like any other change. An error of the rollback
        // itself is dropped, so the caller gets the exception that caused it.
        db.execQuietly("ROLLBACK");
        throw;
    }
}

}  // namespace server
