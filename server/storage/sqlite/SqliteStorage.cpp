/*
 * Runs the storage's transactions on SQLite, with one connection for writing and a pool of
 * read-only ones. begin() picks the connection, sets how long it may wait for locks and wraps it
 * in a SqliteTransaction, which starts the SQL transaction, answers the queries and rolls back
 * unless commit() succeeded. The transaction's last act is its release function, which frees the
 * write turn or puts the reader back in the pool. A database in memory has no readers, so reads
 * and writes alike go through the write turn. The storage must outlive its transactions, since
 * their release functions point back to it.
 */
#include "server/storage/sqlite/SqliteStorage.h"

#include <algorithm>
#include <functional>

#include "server/storage/sqlite/SqliteMigrations.h"
#include "server/storage/sqlite/SqlitePhoneAccounts.h"

namespace server {
namespace {

// Runs `release` when destroyed, even when the constructor of its owner throws after it was made.
class Release {
public:
    explicit Release(std::function<void()> release) : release_(std::move(release)) {}
    ~Release() { release_(); }
    // A copy would run the release a second time, unlocking a turn or returning a reader that is
    // no longer held.
    Release(const Release&) = delete;
    Release& operator=(const Release&) = delete;

private:
    std::function<void()> release_;
};

// One transaction on a connection that is its own until it is destroyed. The queries share the
// connection's cached statements, so a method reads its rows out into values before it returns;
// the next use of the same SQL resets the statement.
class SqliteTransaction : public Transaction {
public:
    // `release` gives the connection back once the transaction is over.
    SqliteTransaction(SqliteDb& db, Intent intent, std::function<void()> release)
        : release_(std::move(release)), db_(db) {
        // Prepared once per connection: parsing the statement anew would cost more than a short read.
        db_.prepare(intent == Intent::Write ? "BEGIN IMMEDIATE" : "BEGIN").run();
        // When BEGIN throws, this line is not reached and the destructor does not run, but
        // release_ is already built, so its own destructor still gives the connection back.
        began_ = true;
    }
    // Also covers a COMMIT that threw: committed_ is still false then, and the transaction that
    // may still be open is rolled back before the connection is lent again.
    ~SqliteTransaction() override {
        if (committed_ || !began_) return;
        db_.resetStatements();
        db_.execQuietly("ROLLBACK");
    }

    // The credential column is UNIQUE, so there is at most one row to find.
    std::optional<int64_t> findLogin(const std::string& credentialHash) override {
        auto& s = db_.prepare("SELECT uid FROM accounts WHERE credential = ?");
        s.bind(1, credentialHash);
        if (!s.step()) return std::nullopt;
        return s.integer(0);
    }
    // Names only the columns without a default. Gold thus starts at 0 and needs no ledger row; a
    // credential that already exists throws.
    int64_t createAccount(const std::string& credentialHash, const std::string& nickname,
                          int64_t now) override {
        db_.prepare("INSERT INTO accounts(credential, nickname, created_at) VALUES (?, ?, ?)")
            .bind(1, credentialHash)
            .bind(2, nickname)
            .bind(3, now)
            .run();
        // uid is the table's INTEGER PRIMARY KEY and therefore its rowid, which is what SQLite
        // reports as the last insert.
        return db_.lastInsertId();
    }
    std::optional<AccountRow> account(int64_t uid) override {
        auto& s = db_.prepare(
            "SELECT uid, nickname, gold, head_image, nickname_set, ad_gold_count, ad_gold_day, total_kills "
            "FROM accounts WHERE uid = ?");
        s.bind(1, uid);
        if (!s.step()) return std::nullopt;
        // Filled by position: the SELECT list, these column numbers and the order of AccountRow's
        // fields must change together.
        return AccountRow{s.integer(0),      s.text(1),
                          s.integer(2),      static_cast<int>(s.integer(3)),
                          s.integer(4) != 0, static_cast<int>(s.integer(5)),
                          s.integer(6),      s.integer(7)};
    }
    // The balance check and the change are one statement. With 50 gold, a change of -80 fails the
    // condition (50 - 80 < 0), no row changes and the result is false; -30 leaves 20 and returns
    // true. An account that does not exist gives false as well.
    bool addGold(int64_t uid, const GoldChange& change) override {
        if (db_.prepare("UPDATE accounts SET gold = gold + ?1 WHERE uid = ?2 AND gold + ?1 >= 0")
                .bind(1, change.amount)
                .bind(2, uid)
                .run() != 1) {
            return false;
        }
        // Reached only when the balance changed, and kept or rolled back with it, so that the
        // ledger's sum stays equal to the account's gold, which ledgerMismatches() checks.
        db_.prepare("INSERT INTO ledger(uid, amount, reason, source, at) VALUES (?, ?, ?, ?, ?)")
            .bind(1, uid)
            .bind(2, change.amount)
            .bind(3, std::string(reasonName(change.reason)))
            .bind(4, change.source)
            .bind(5, change.at)
            .run();
        return true;
    }
    // Also marks the nickname as set, which createAccount() leaves at 0 for the name it is given.
    void setNickname(int64_t uid, const std::string& nickname) override {
        db_.prepare("UPDATE accounts SET nickname = ?, nickname_set = 1 WHERE uid = ?")
            .bind(1, nickname)
            .bind(2, uid)
            .run();
    }
    void setHeadImage(int64_t uid, int headImageId) override {
        db_.prepare("UPDATE accounts SET head_image = ? WHERE uid = ?")
            .bind(1, headImageId)
            .bind(2, uid)
            .run();
    }
    void setAdGold(int64_t uid, int count, int64_t day) override {
        db_.prepare("UPDATE accounts SET ad_gold_count = ?, ad_gold_day = ? WHERE uid = ?")
            .bind(1, count)
            .bind(2, day)
            .bind(3, uid)
            .run();
    }
    void addKills(int64_t uid, int64_t kills) override {
        db_.prepare("UPDATE accounts SET total_kills = total_kills + ? WHERE uid = ?")
            .bind(1, kills)
            .bind(2, uid)
            .run();
    }
    // The table's key is the uid, so an account has one session: a new one replaces the old row,
    // whose token then no longer finds anything.
    void putSession(int64_t uid, const std::string& tokenHash, int64_t expiresAt) override {
        db_.prepare("INSERT OR REPLACE INTO sessions(uid, token_hash, expires_at) VALUES (?, ?, ?)")
            .bind(1, uid)
            .bind(2, tokenHash)
            .bind(3, expiresAt)
            .run();
    }
    // The join leaves out a session whose account does not exist. Expiry is not judged here; the
    // caller gets the time and compares it.
    std::optional<SessionRow> session(const std::string& tokenHash) override {
        auto& s = db_.prepare(
            "SELECT s.uid, s.expires_at FROM sessions s JOIN accounts a ON a.uid = s.uid "
            "WHERE s.token_hash = ?");
        s.bind(1, tokenHash);
        if (!s.step()) return std::nullopt;
        return SessionRow{s.integer(0), s.integer(1)};
    }
    std::vector<int> owned(int64_t uid, OwnedKind kind) override {
        auto& s = db_.prepare("SELECT item FROM owned WHERE uid = ? AND kind = ? ORDER BY item");
        s.bind(1, uid).bind(2, static_cast<int64_t>(kind));
        std::vector<int> ids;
        while (s.step())
            ids.push_back(static_cast<int>(s.integer(0)));
        return ids;
    }
    // True when the item is new. One already owned is ignored by the insert, which then counts 0
    // changed rows.
    bool addOwned(int64_t uid, OwnedKind kind, int id) override {
        return db_.prepare("INSERT OR IGNORE INTO owned(uid, kind, item) VALUES (?, ?, ?)")
                   .bind(1, uid)
                   .bind(2, static_cast<int64_t>(kind))
                   .bind(3, id)
                   .run() == 1;
    }
    std::vector<TalentRow> talents(int64_t uid) override {
        auto& s = db_.prepare("SELECT talent, level, spent FROM talents WHERE uid = ? ORDER BY talent");
        s.bind(1, uid);
        std::vector<TalentRow> rows;
        while (s.step())
            rows.push_back({static_cast<int>(s.integer(0)), static_cast<int>(s.integer(1)), s.integer(2)});
        return rows;
    }
    void setTalent(int64_t uid, const TalentRow& t) override {
        db_.prepare("INSERT OR REPLACE INTO talents(uid, talent, level, spent) VALUES (?, ?, ?, ?)")
            .bind(1, uid)
            .bind(2, t.id)
            .bind(3, t.level)
            .bind(4, t.spent)
            .run();
    }
    void clearTalents(int64_t uid) override {
        db_.prepare("DELETE FROM talents WHERE uid = ?").bind(1, uid).run();
    }
    // Nothing means that no time is stored for this ad, which a caller can tell apart from a
    // stored 0.
    std::optional<int64_t> lastAd(int64_t uid, int adId) override {
        auto& s = db_.prepare("SELECT last_at FROM ads WHERE uid = ? AND ad_id = ?");
        s.bind(1, uid).bind(2, adId);
        if (!s.step()) return std::nullopt;
        return s.integer(0);
    }
    void setLastAd(int64_t uid, int adId, int64_t at) override {
        db_.prepare("INSERT OR REPLACE INTO ads(uid, ad_id, last_at) VALUES (?, ?, ?)")
            .bind(1, uid)
            .bind(2, adId)
            .bind(3, at)
            .run();
    }
    // The new row gets its own id, which is returned, and starts as not taken; whatever `m` holds
    // for these two is not used.
    int64_t addMail(int64_t uid, const MailRow& m) override {
        db_.prepare(
               "INSERT INTO mails(uid, title, content, gold, created_at, expires_at) VALUES (?, ?, ?, ?, ?, "
               "?)")
            .bind(1, uid)
            .bind(2, m.title)
            .bind(3, m.content)
            .bind(4, m.gold)
            .bind(5, m.createdAt)
            .bind(6, m.expiresAt)
            .run();
        return db_.lastInsertId();
    }
    // Newest first, with taken and expired mails among them.
    std::vector<MailRow> mails(int64_t uid) override {
        auto& s = db_.prepare(
            "SELECT id, title, content, gold, taken, created_at, expires_at FROM mails WHERE uid = ? ORDER "
            "BY id DESC");
        s.bind(1, uid);
        std::vector<MailRow> rows;
        while (s.step()) {
            rows.push_back({s.integer(0), s.text(1), s.text(2), s.integer(3), s.integer(4) != 0, s.integer(5),
                            s.integer(6)});
        }
        return rows;
    }
    // The condition on `taken` lets a mail be taken once: a second call changes no row and returns
    // false, as does a mail of another account. The mail's gold is not paid out here.
    bool takeMail(int64_t uid, int64_t mailId) override {
        return db_.prepare("UPDATE mails SET taken = 1 WHERE id = ? AND uid = ? AND taken = 0")
                   .bind(1, mailId)
                   .bind(2, uid)
                   .run() == 1;
    }
    void deleteMails(int64_t uid) override {
        db_.prepare("DELETE FROM mails WHERE uid = ?").bind(1, uid).run();
    }
    // An account holds at most one trial of a kind; granting it again before it is taken changes
    // nothing.
    void grantTrial(int64_t uid, Trial trial) override {
        db_.prepare("INSERT OR IGNORE INTO trials(uid, kind) VALUES (?, ?)")
            .bind(1, uid)
            .bind(2, static_cast<int64_t>(trial))
            .run();
    }
    // Deleting the row is what uses the trial up, so true comes once for each trial that was
    // stored.
    bool takeTrial(int64_t uid, Trial trial) override {
        return db_.prepare("DELETE FROM trials WHERE uid = ? AND kind = ?")
                   .bind(1, uid)
                   .bind(2, static_cast<int64_t>(trial))
                   .run() == 1;
    }
    // Adds a battle and drops the account's oldest beyond kBattlesKept, whether ended or not. With
    // ids 4, 7, 9 and a new 12, a limit of 3 would delete 4. AUTOINCREMENT makes ids grow, so the
    // highest are the newest.
    int64_t openBattle(int64_t uid, int64_t now, bool heroTrial, bool mapTrial) override {
        db_.prepare("INSERT INTO battle_runs(uid, started_at, hero_trial, map_trial) VALUES (?, ?, ?, ?)")
            .bind(1, uid)
            .bind(2, now)
            .bind(3, int64_t{heroTrial})
            .bind(4, int64_t{mapTrial})
            .run();
        const int64_t id = db_.lastInsertId();
        db_.prepare(
               "DELETE FROM battle_runs WHERE uid = ? AND id NOT IN "
               "(SELECT id FROM battle_runs WHERE uid = ? ORDER BY id DESC LIMIT ?)")
            .bind(1, uid)
            .bind(2, uid)
            .bind(3, int64_t{kBattlesKept})
            .run();
        return id;
    }
    // Finds the given battle, if it is this account's, or without an id the account's latest. The
    // subquery gives the earliest start among the account's later battles: if battle 5 started at
    // 100 and battle 6 at 160, battle 5 comes with nextStartedAt 160 and battle 6 without one.
    std::optional<BattleRow> battle(int64_t uid, std::optional<int64_t> battleId) override {
        const std::string columns =
            "SELECT b.id, b.started_at, b.ended_at IS NOT NULL, "
            "(SELECT MIN(n.started_at) FROM battle_runs n WHERE n.uid = b.uid AND n.id > b.id), "
            "b.hero_trial, b.map_trial "
            "FROM battle_runs b WHERE b.uid = ? ";
        // The two endings make two SQL texts, each cached as a statement of its own; only the
        // first has a second parameter to bind.
        auto& s = db_.prepare((columns + (battleId ? "AND b.id = ?" : "ORDER BY b.id DESC LIMIT 1")).c_str());
        s.bind(1, uid);
        if (battleId) s.bind(2, *battleId);
        if (!s.step()) return std::nullopt;
        BattleRow row{s.integer(0), s.integer(1),      s.integer(2) != 0,
                      std::nullopt, s.integer(4) != 0, s.integer(5) != 0};
        // MIN over no rows is NULL, which integer() would return as 0, so it has to be told apart
        // from a real time first.
        if (!s.isNull(3)) row.nextStartedAt = s.integer(3);
        // Either form yields one row at most, so this step only reaches the end and finishes the
        // read.
        while (s.step()) {
        }
        return row;
    }
    // A battle ends once: on one already ended the condition matches no row, the result is false
    // and the seconds credited first stay.
    bool endBattle(int64_t battleId, int64_t now, int64_t seconds) override {
        return db_.prepare(
                      "UPDATE battle_runs SET ended_at = ?, credited = ? WHERE id = ? AND ended_at IS NULL")
                   .bind(1, now)
                   .bind(2, seconds)
                   .bind(3, battleId)
                   .run() == 1;
    }
    // Covers the ended battles that openBattle() has not yet deleted, in the order they were
    // opened.
    std::vector<BattleCredit> battleCredits(int64_t uid) override {
        auto& s = db_.prepare(
            "SELECT started_at, credited FROM battle_runs WHERE uid = ? AND ended_at IS NOT NULL ORDER BY "
            "id");
        s.bind(1, uid);
        std::vector<BattleCredit> rows;
        while (s.step())
            rows.push_back({s.integer(0), s.integer(1)});
        return rows;
    }
    std::optional<PhoneAccountRow> phoneAccount(const std::string& phone) override {
        return sqlite_phone::account(db_, phone);
    }
    void addPhoneAccount(const PhoneAccountRow& row) override { sqlite_phone::addAccount(db_, row); }
    void setPhonePassword(const std::string& phone, const std::string& passwordHash) override {
        sqlite_phone::setPassword(db_, phone, passwordHash);
    }
    std::optional<PhoneCodeRow> phoneCode(const std::string& phone) override {
        return sqlite_phone::code(db_, phone);
    }
    void putPhoneCode(const std::string& phone, const PhoneCodeRow& code) override {
        sqlite_phone::putCode(db_, phone, code);
    }
    void deletePhoneCode(const std::string& phone) override { sqlite_phone::deleteCode(db_, phone); }
    AttemptRow attempts(const std::string& subject) override { return sqlite_phone::attempts(db_, subject); }
    void setAttempts(const std::string& subject, const AttemptRow& row) override {
        sqlite_phone::setAttempts(db_, subject, row);
    }

    // Equal gold is ranked by the lower uid. The accounts_by_gold index has this same order, so
    // SQLite can read the first rows from it without sorting the table. It takes a negative limit
    // as no limit.
    std::vector<RankRow> topByGold(int limit) override {
        auto& s = db_.prepare(
            "SELECT uid, nickname, head_image, gold FROM accounts ORDER BY gold DESC, uid LIMIT ?");
        s.bind(1, limit);
        std::vector<RankRow> rows;
        while (s.step())
            rows.push_back({s.integer(0), s.text(1), static_cast<int>(s.integer(2)), s.integer(3)});
        return rows;
    }
    std::vector<int64_t> allUids() override {
        auto& s = db_.prepare("SELECT uid FROM accounts ORDER BY uid");
        std::vector<int64_t> uids;
        while (s.step())
            uids.push_back(s.integer(0));
        return uids;
    }
    // Lists accounts whose gold differs from the sum of their ledger rows: 120 gold against rows
    // of 100 and 30 comes out as 120 and 130. COALESCE makes the sum 0 for an account without
    // rows, which then matches a balance of 0.
    std::vector<LedgerMismatch> ledgerMismatches() override {
        auto& s = db_.prepare(
            "SELECT a.uid, a.gold, COALESCE((SELECT SUM(l.amount) FROM ledger l WHERE l.uid = a.uid), 0) AS "
            "sum "
            "FROM accounts a WHERE a.gold <> sum ORDER BY a.uid");
        std::vector<LedgerMismatch> rows;
        while (s.step())
            rows.push_back({s.integer(0), s.integer(1), s.integer(2)});
        return rows;
    }
    std::vector<LedgerTotal> ledgerTotals() override {
        auto& s =
            db_.prepare("SELECT reason, SUM(amount), COUNT(*) FROM ledger GROUP BY reason ORDER BY reason");
        std::vector<LedgerTotal> rows;
        while (s.step())
            rows.push_back({s.text(0), s.integer(1), s.integer(2)});
        return rows;
    }
    // A plain BEGIN does not touch the file yet, so this reads the schema table, which every
    // SQLite database has; a file that cannot be read throws here.
    void probe() override { db_.prepare("SELECT count(*) FROM sqlite_schema").run(); }
    // The reads that lookups left open end first. The connection is not given back here but when
    // the transaction is destroyed, so a caller should not keep it longer than needed.
    void commit() override {
        db_.resetStatements();
        db_.prepare("COMMIT").run();
        committed_ = true;
    }

private:
    Release release_;  // first: given back last, after the rollback
    SqliteDb& db_;
    bool began_ = false;
    bool committed_ = false;
};

}  // namespace

// writer_ opens first and creates a missing file, which the read-only connections cannot do. They
// are opened later, on demand, and so find the schema already migrated.
SqliteStorage::SqliteStorage(const std::string& path)
    : path_(path), inMemory_(path == ":memory:"), writer_(path) {
    // WAL lets readers go on beside the writer. The mode cannot be changed inside a transaction,
    // so it is set before the migration begins one; the file keeps it, so the readers need not set
    // it.
    writer_.exec("PRAGMA journal_mode = WAL; PRAGMA synchronous = NORMAL;");
    migrateSqlite(writer_);
    if (!inMemory_) {
        // Automatic checkpoints every 1000 pages, and the log file cut back after each, so that
        // steady writes keep it at a few megabytes; a log left large by an older run is folded in
        // and emptied now.
        writer_.exec(
            "PRAGMA wal_autocheckpoint = 1000; PRAGMA journal_size_limit = 4194304;"
            "PRAGMA wal_checkpoint(TRUNCATE);");
    }
}

// Lends the reader given back last, or opens one when none is idle. The pool therefore grows to
// the largest number of reads that ran at once.
std::unique_ptr<SqliteDb> SqliteStorage::readConnection() {
    {
        std::lock_guard lock(idleMutex_);
        if (!idleReaders_.empty()) {
            auto db = std::move(idleReaders_.back());
            idleReaders_.pop_back();
            return db;
        }
    }
    // Opened after the lock is released, so that a slow open does not hold up others who take or
    // return a reader.
    return std::make_unique<SqliteDb>(path_, SqliteDb::Open::ReadOnly);
}

// The connections are opened without SQLite's own mutex, so one must not be used by two threads at
// once; it becomes available to others only here, after its transaction has ended.
void SqliteStorage::giveBack(std::unique_ptr<SqliteDb> db) {
    std::lock_guard lock(idleMutex_);
    idleReaders_.push_back(std::move(db));
}

std::unique_ptr<Transaction> SqliteStorage::begin(Intent intent) {
    // A database in memory has only the one connection: its reads take the write turn.
    if (intent == Intent::Write || inMemory_) {
        // One budget for the turn and for SQLite's lock together.
        const auto deadline = std::chrono::steady_clock::now() + kTurnWait;
        if (!writeTurn_.try_lock_until(deadline)) throw StorageUnavailable("the database is busy");
        // What the wait for the turn left over goes to SQLite: out of a budget of 700 ms, a turn
        // that took 500 would leave 200.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        // `left` can be zero or negative when the turn came at the last moment; at least 1 ms
        // keeps SQLite's busy handler on, which a timeout of 0 or less would turn off.
        writer_.setBusyTimeout(std::max(left, std::chrono::milliseconds(1)));
        // The turn is freed even when BEGIN throws, because the transaction already holds this
        // function by then.
        return std::make_unique<SqliteTransaction>(writer_, intent, [this] { writeTurn_.unlock(); });
    }
    return readOn(readConnection(), kTurnWait);
}

// Returns nothing only when a database in memory has its turn taken. On a file the timeout of 0
// makes a read that meets a lock throw at once instead of waiting.
std::unique_ptr<Transaction> SqliteStorage::beginReadWithoutWaiting() {
    if (inMemory_) {
        if (!writeTurn_.try_lock()) return nullptr;
        writer_.setBusyTimeout(std::chrono::milliseconds(0));
        return std::make_unique<SqliteTransaction>(writer_, Intent::Read, [this] { writeTurn_.unlock(); });
    }
    return readOn(readConnection(), std::chrono::milliseconds(0));
}

// The timeout is set on each loan, since a pooled reader still has the one from its last use.
std::unique_ptr<Transaction> SqliteStorage::readOn(std::unique_ptr<SqliteDb> reader,
                                                   std::chrono::milliseconds wait) {
    // Taken before the pointer is moved; the connection itself stays where it is, so the reference
    // remains valid.
    SqliteDb& db = *reader;
    db.setBusyTimeout(wait);
    // std::function requires a copyable callable, which a lambda holding a unique_ptr is not,
    // hence the shared_ptr around it. The release function thus owns the reader while the
    // transaction uses it, and then moves it back into the pool.
    auto held = std::make_shared<std::unique_ptr<SqliteDb>>(std::move(reader));
    return std::make_unique<SqliteTransaction>(db, Intent::Read,
                                               [this, held] { giveBack(std::move(*held)); });
}

}  // namespace server
