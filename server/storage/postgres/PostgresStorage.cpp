#include "server/storage/postgres/PostgresStorage.h"

#include <functional>
#include <set>
#include <string>

#include "server/storage/postgres/PgMigrations.h"

namespace server {
namespace {

using GiveBack = std::function<void(std::unique_ptr<PgConnection>)>;

class PgTransaction : public Transaction {
public:
    PgTransaction(std::unique_ptr<PgConnection> db, Intent intent, GiveBack giveBack)
        : db_(std::move(db)), giveBack_(std::move(giveBack)), writes_(intent == Intent::Write) {
        try {
            db_->run(writes_ ? "BEGIN ISOLATION LEVEL READ COMMITTED"
                             : "BEGIN ISOLATION LEVEL REPEATABLE READ READ ONLY");
        } catch (...) {
            giveBack_(std::move(db_));
            throw;
        }
    }
    ~PgTransaction() override {
        if (!committed_) db_->execQuietly("ROLLBACK");
        giveBack_(std::move(db_));
    }
    PgTransaction(const PgTransaction&) = delete;
    PgTransaction& operator=(const PgTransaction&) = delete;

    std::optional<int64_t> findLogin(const std::string& credentialHash) override {
        // Two first sign-ins of one device on two servers: the second waits, then finds the account.
        if (writes_) db_->run("SELECT pg_advisory_xact_lock(hashtextextended($1, 0))", {credentialHash});
        auto r = db_->run("SELECT uid FROM accounts WHERE credential = $1", {credentialHash});
        if (r.rows() == 0) return std::nullopt;
        lock(r.integer(0, 0));
        return r.integer(0, 0);
    }
    int64_t createAccount(const std::string& credentialHash, const std::string& nickname,
                          int64_t now) override {
        auto r = db_->run(
            "INSERT INTO accounts(credential, nickname, created_at) VALUES ($1, $2, $3) RETURNING uid",
            {credentialHash, nickname, now});
        const int64_t uid = r.integer(0, 0);
        locked_.insert(uid);  // inserted by this transaction: no one else sees it before the commit
        return uid;
    }
    std::optional<AccountRow> account(int64_t uid) override {
        lock(uid);
        auto r = db_->run(
            "SELECT uid, nickname, gold, head_image, nickname_set, ad_gold_count, ad_gold_day, total_kills "
            "FROM accounts WHERE uid = $1",
            {uid});
        if (r.rows() == 0) return std::nullopt;
        return AccountRow{r.integer(0, 0), r.text(0, 1),
                          r.integer(0, 2), static_cast<int>(r.integer(0, 3)),
                          r.boolean(0, 4), static_cast<int>(r.integer(0, 5)),
                          r.integer(0, 6), r.integer(0, 7)};
    }
    bool addGold(int64_t uid, const GoldChange& change) override {
        lock(uid);
        if (db_->run("UPDATE accounts SET gold = gold + $1 WHERE uid = $2 AND gold + $1 >= 0",
                     {change.amount, uid})
                .changed() != 1) {
            return false;
        }
        db_->run("INSERT INTO ledger(uid, amount, reason, source, at) VALUES ($1, $2, $3, $4, $5)",
                 {uid, change.amount, std::string(reasonName(change.reason)), change.source, change.at});
        return true;
    }
    void setNickname(int64_t uid, const std::string& nickname) override {
        lock(uid);
        db_->run("UPDATE accounts SET nickname = $1, nickname_set = TRUE WHERE uid = $2", {nickname, uid});
    }
    void setHeadImage(int64_t uid, int headImageId) override {
        lock(uid);
        db_->run("UPDATE accounts SET head_image = $1 WHERE uid = $2", {headImageId, uid});
    }
    void setAdGold(int64_t uid, int count, int64_t day) override {
        lock(uid);
        db_->run("UPDATE accounts SET ad_gold_count = $1, ad_gold_day = $2 WHERE uid = $3",
                 {count, day, uid});
    }
    void addKills(int64_t uid, int64_t kills) override {
        lock(uid);
        db_->run("UPDATE accounts SET total_kills = total_kills + $1 WHERE uid = $2", {kills, uid});
    }
    void putSession(int64_t uid, const std::string& tokenHash, int64_t expiresAt) override {
        lock(uid);
        db_->run(
            "INSERT INTO sessions(uid, token_hash, expires_at) VALUES ($1, $2, $3) "
            "ON CONFLICT (uid) DO UPDATE SET token_hash = excluded.token_hash, expires_at = "
            "excluded.expires_at",
            {uid, tokenHash, expiresAt});
    }
    std::optional<SessionRow> session(const std::string& tokenHash) override {
        // A write's first read: its account is locked here, before the route reads anything else.
        auto r =
            db_->run(writes_ ? "SELECT s.uid, s.expires_at FROM sessions s JOIN accounts a ON a.uid = s.uid "
                               "WHERE s.token_hash = $1 FOR UPDATE OF a"
                             : "SELECT s.uid, s.expires_at FROM sessions s JOIN accounts a ON a.uid = s.uid "
                               "WHERE s.token_hash = $1",
                     {tokenHash});
        if (r.rows() == 0) return std::nullopt;
        if (writes_) locked_.insert(r.integer(0, 0));
        return SessionRow{r.integer(0, 0), r.integer(0, 1)};
    }
    std::vector<int> owned(int64_t uid, OwnedKind kind) override {
        lock(uid);
        auto r = db_->run("SELECT item FROM owned WHERE uid = $1 AND kind = $2 ORDER BY item",
                          {uid, static_cast<int>(kind)});
        std::vector<int> ids;
        for (int i = 0; i < r.rows(); ++i)
            ids.push_back(static_cast<int>(r.integer(i, 0)));
        return ids;
    }
    bool addOwned(int64_t uid, OwnedKind kind, int id) override {
        lock(uid);
        return db_->run("INSERT INTO owned(uid, kind, item) VALUES ($1, $2, $3) ON CONFLICT DO NOTHING",
                        {uid, static_cast<int>(kind), id})
                   .changed() == 1;
    }
    std::vector<TalentRow> talents(int64_t uid) override {
        lock(uid);
        auto r = db_->run("SELECT talent, level, spent FROM talents WHERE uid = $1 ORDER BY talent", {uid});
        std::vector<TalentRow> rows;
        for (int i = 0; i < r.rows(); ++i)
            rows.push_back(
                {static_cast<int>(r.integer(i, 0)), static_cast<int>(r.integer(i, 1)), r.integer(i, 2)});
        return rows;
    }
    void setTalent(int64_t uid, const TalentRow& t) override {
        lock(uid);
        db_->run(
            "INSERT INTO talents(uid, talent, level, spent) VALUES ($1, $2, $3, $4) "
            "ON CONFLICT (uid, talent) DO UPDATE SET level = excluded.level, spent = excluded.spent",
            {uid, t.id, t.level, t.spent});
    }
    void clearTalents(int64_t uid) override {
        lock(uid);
        db_->run("DELETE FROM talents WHERE uid = $1", {uid});
    }
    std::optional<int64_t> lastAd(int64_t uid, int adId) override {
        lock(uid);
        auto r = db_->run("SELECT last_at FROM ads WHERE uid = $1 AND ad_id = $2", {uid, adId});
        if (r.rows() == 0) return std::nullopt;
        return r.integer(0, 0);
    }
    void setLastAd(int64_t uid, int adId, int64_t at) override {
        lock(uid);
        db_->run(
            "INSERT INTO ads(uid, ad_id, last_at) VALUES ($1, $2, $3) "
            "ON CONFLICT (uid, ad_id) DO UPDATE SET last_at = excluded.last_at",
            {uid, adId, at});
    }
    int64_t addMail(int64_t uid, const MailRow& m) override {
        lock(uid);
        return db_
            ->run(
                "INSERT INTO mails(uid, title, content, gold, created_at, expires_at) "
                "VALUES ($1, $2, $3, $4, $5, $6) RETURNING id",
                {uid, m.title, m.content, m.gold, m.createdAt, m.expiresAt})
            .integer(0, 0);
    }
    std::vector<MailRow> mails(int64_t uid) override {
        lock(uid);
        auto r = db_->run(
            "SELECT id, title, content, gold, taken, created_at, expires_at FROM mails WHERE uid = $1 "
            "ORDER BY id DESC",
            {uid});
        std::vector<MailRow> rows;
        for (int i = 0; i < r.rows(); ++i) {
            rows.push_back({r.integer(i, 0), r.text(i, 1), r.text(i, 2), r.integer(i, 3), r.boolean(i, 4),
                            r.integer(i, 5), r.integer(i, 6)});
        }
        return rows;
    }
    bool takeMail(int64_t uid, int64_t mailId) override {
        lock(uid);
        return db_->run("UPDATE mails SET taken = TRUE WHERE id = $1 AND uid = $2 AND NOT taken",
                        {mailId, uid})
                   .changed() == 1;
    }
    void deleteMails(int64_t uid) override {
        lock(uid);
        db_->run("DELETE FROM mails WHERE uid = $1", {uid});
    }
    void grantTrial(int64_t uid, Trial trial) override {
        lock(uid);
        db_->run("INSERT INTO trials(uid, kind) VALUES ($1, $2) ON CONFLICT DO NOTHING",
                 {uid, static_cast<int>(trial)});
    }
    bool takeTrial(int64_t uid, Trial trial) override {
        lock(uid);
        return db_->run("DELETE FROM trials WHERE uid = $1 AND kind = $2", {uid, static_cast<int>(trial)})
                   .changed() == 1;
    }
    int64_t openBattle(int64_t uid, int64_t now, bool heroTrial, bool mapTrial) override {
        lock(uid);
        const int64_t id =
            db_->run(
                   "INSERT INTO battle_runs(uid, started_at, hero_trial, map_trial) VALUES ($1, $2, $3, $4) "
                   "RETURNING id",
                   {uid, now, heroTrial, mapTrial})
                .integer(0, 0);
        db_->run(
            "DELETE FROM battle_runs WHERE uid = $1 AND id NOT IN "
            "(SELECT id FROM battle_runs WHERE uid = $1 ORDER BY id DESC LIMIT $2)",
            {uid, kBattlesKept});
        return id;
    }
    std::optional<BattleRow> battle(int64_t uid, std::optional<int64_t> battleId) override {
        lock(uid);
        constexpr const char* kColumns =
            "SELECT b.id, b.started_at, b.ended_at IS NOT NULL, "
            "(SELECT MIN(n.started_at) FROM battle_runs n WHERE n.uid = b.uid AND n.id > b.id), "
            "b.hero_trial, b.map_trial FROM battle_runs b WHERE b.uid = $1 ";
        static const std::string byId = std::string(kColumns) + "AND b.id = $2";
        static const std::string newest = std::string(kColumns) + "ORDER BY b.id DESC LIMIT 1";
        auto r = battleId ? db_->run(byId.c_str(), {uid, *battleId}) : db_->run(newest.c_str(), {uid});
        if (r.rows() == 0) return std::nullopt;
        BattleRow row{r.integer(0, 0), r.integer(0, 1), r.boolean(0, 2),
                      std::nullopt,    r.boolean(0, 4), r.boolean(0, 5)};
        if (!r.isNull(0, 3)) row.nextStartedAt = r.integer(0, 3);
        return row;
    }
    bool endBattle(int64_t battleId, int64_t now, int64_t seconds) override {
        return db_->run(
                      "UPDATE battle_runs SET ended_at = $1, credited = $2 WHERE id = $3 AND ended_at IS "
                      "NULL",
                      {now, seconds, battleId})
                   .changed() == 1;
    }
    std::vector<BattleCredit> battleCredits(int64_t uid) override {
        lock(uid);
        auto r = db_->run(
            "SELECT started_at, credited FROM battle_runs WHERE uid = $1 AND ended_at IS NOT NULL ORDER BY "
            "id",
            {uid});
        std::vector<BattleCredit> rows;
        for (int i = 0; i < r.rows(); ++i)
            rows.push_back({r.integer(i, 0), r.integer(i, 1)});
        return rows;
    }
    std::vector<RankRow> topByGold(int limit) override {
        auto r = db_->run(
            "SELECT uid, nickname, head_image, gold FROM accounts ORDER BY gold DESC, uid LIMIT $1", {limit});
        std::vector<RankRow> rows;
        for (int i = 0; i < r.rows(); ++i)
            rows.push_back(
                {r.integer(i, 0), r.text(i, 1), static_cast<int>(r.integer(i, 2)), r.integer(i, 3)});
        return rows;
    }
    std::vector<int64_t> allUids() override {
        auto r = db_->run("SELECT uid FROM accounts ORDER BY uid");
        std::vector<int64_t> uids;
        for (int i = 0; i < r.rows(); ++i)
            uids.push_back(r.integer(i, 0));
        return uids;
    }
    std::vector<LedgerMismatch> ledgerMismatches() override {
        auto r = db_->run(
            "SELECT a.uid, a.gold, COALESCE(l.total, 0) FROM accounts a "
            "LEFT JOIN (SELECT uid, SUM(amount) AS total FROM ledger GROUP BY uid) l ON l.uid = a.uid "
            "WHERE a.gold <> COALESCE(l.total, 0) ORDER BY a.uid");
        std::vector<LedgerMismatch> rows;
        for (int i = 0; i < r.rows(); ++i)
            rows.push_back({r.integer(i, 0), r.integer(i, 1), r.integer(i, 2)});
        return rows;
    }
    std::vector<LedgerTotal> ledgerTotals() override {
        auto r = db_->run("SELECT reason, SUM(amount), COUNT(*) FROM ledger GROUP BY reason ORDER BY reason");
        std::vector<LedgerTotal> rows;
        for (int i = 0; i < r.rows(); ++i)
            rows.push_back({r.text(i, 0), r.integer(i, 1), r.integer(i, 2)});
        return rows;
    }
    std::optional<PhoneAccountRow> phoneAccount(const std::string& phone) override {
        lockKey("phone:" + phone);
        auto r = db_->run("SELECT uid, password_hash FROM phone_accounts WHERE phone = $1", {phone});
        if (r.rows() == 0) return std::nullopt;
        return PhoneAccountRow{phone, r.integer(0, 0), r.text(0, 1)};
    }
    void addPhoneAccount(const PhoneAccountRow& row) override {
        lockKey("phone:" + row.phone);
        db_->run("INSERT INTO phone_accounts(phone, uid, password_hash) VALUES ($1, $2, $3)",
                 {row.phone, row.uid, row.passwordHash});
    }
    void setPhonePassword(const std::string& phone, const std::string& passwordHash) override {
        lockKey("phone:" + phone);
        db_->run("UPDATE phone_accounts SET password_hash = $1 WHERE phone = $2", {passwordHash, phone});
    }
    std::optional<PhoneCodeRow> phoneCode(const std::string& phone) override {
        lockKey("phone:" + phone);
        auto r =
            db_->run("SELECT code_hash, expires_at, wrong_tries FROM phone_codes WHERE phone = $1", {phone});
        if (r.rows() == 0) return std::nullopt;
        return PhoneCodeRow{r.text(0, 0), r.integer(0, 1), static_cast<int>(r.integer(0, 2))};
    }
    void putPhoneCode(const std::string& phone, const PhoneCodeRow& code) override {
        lockKey("phone:" + phone);
        db_->run(
            "INSERT INTO phone_codes(phone, code_hash, expires_at, wrong_tries) VALUES ($1, $2, $3, $4) "
            "ON CONFLICT (phone) DO UPDATE SET code_hash = excluded.code_hash, expires_at = "
            "excluded.expires_at, "
            "wrong_tries = excluded.wrong_tries",
            {phone, code.codeHash, code.expiresAt, code.wrongTries});
    }
    void deletePhoneCode(const std::string& phone) override {
        lockKey("phone:" + phone);
        db_->run("DELETE FROM phone_codes WHERE phone = $1", {phone});
    }
    AttemptRow attempts(const std::string& subject) override {
        lockKey("attempts:" + subject);
        auto r = db_->run(
            "SELECT failures, window_start, locked_until FROM login_attempts WHERE subject = $1", {subject});
        if (r.rows() == 0) return {};
        return AttemptRow{static_cast<int>(r.integer(0, 0)), r.integer(0, 1), r.integer(0, 2)};
    }
    void setAttempts(const std::string& subject, const AttemptRow& row) override {
        lockKey("attempts:" + subject);
        db_->run(
            "INSERT INTO login_attempts(subject, failures, window_start, locked_until) VALUES ($1, $2, $3, "
            "$4) "
            "ON CONFLICT (subject) DO UPDATE SET failures = excluded.failures, "
            "window_start = excluded.window_start, locked_until = excluded.locked_until",
            {subject, row.failures, row.windowStart, row.lockedUntil});
    }
    void probe() override { db_->run("SELECT 1"); }
    void commit() override {
        db_->run("COMMIT");
        committed_ = true;
    }

private:
    // A write's first touch of an account: until the commit no other write reads or changes it.
    void lock(int64_t uid) {
        if (!writes_ || !locked_.insert(uid).second) return;
        db_->run("SELECT 1 FROM accounts WHERE uid = $1 FOR UPDATE", {uid});
    }

    // The same for what is kept by phone number or by attempt subject, where no account row may exist
    // yet: a read, count and write of one on two servers at once happen one after the other.
    void lockKey(const std::string& key) {
        if (!writes_ || !lockedKeys_.insert(key).second) return;
        db_->run("SELECT pg_advisory_xact_lock(hashtextextended($1, 1))", {key});
    }

    std::unique_ptr<PgConnection> db_;
    GiveBack giveBack_;
    const bool writes_;
    bool committed_ = false;
    std::set<int64_t> locked_;
    std::set<std::string> lockedKeys_;
};

}  // namespace

PostgresStorage::PostgresStorage(const std::string& url, int poolSize) : url_(url), poolSize_(poolSize) {
    auto first = std::make_unique<PgConnection>(url_);
    migratePostgres(*first);
    idle_.push_back(std::move(first));
    open_ = 1;
}

PostgresStorage::~PostgresStorage() = default;

std::unique_ptr<PgConnection> PostgresStorage::take() {
    std::unique_lock lock(mutex_);
    const auto deadline = std::chrono::steady_clock::now() + kPoolWait;
    while (idle_.empty() && open_ >= poolSize_) {
        if (returned_.wait_until(lock, deadline) == std::cv_status::timeout && idle_.empty() &&
            open_ >= poolSize_) {
            throw StorageUnavailable("every database connection is busy");
        }
    }
    if (!idle_.empty()) {
        auto connection = std::move(idle_.back());
        idle_.pop_back();
        return connection;
    }
    ++open_;  // counted before connecting, so that the pool never grows past its size
    lock.unlock();
    try {
        return std::make_unique<PgConnection>(url_);
    } catch (...) {
        lock.lock();
        --open_;
        returned_.notify_one();
        throw;
    }
}

void PostgresStorage::giveBack(std::unique_ptr<PgConnection> connection) {
    {
        std::lock_guard lock(mutex_);
        // One the server dropped, or left in a transaction, is closed; the next take opens a fresh one.
        if (connection && connection->reusable()) {
            idle_.push_back(std::move(connection));
        } else {
            --open_;
        }
    }
    returned_.notify_one();
}

std::unique_ptr<Transaction> PostgresStorage::begin(Intent intent) {
    return std::make_unique<PgTransaction>(take(), intent, [this](auto c) { giveBack(std::move(c)); });
}

}  // namespace server
