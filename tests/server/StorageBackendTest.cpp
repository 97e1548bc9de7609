#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "server/storage/OpenStorage.h"
#include "server/storage/postgres/PgConnection.h"
#include "server/storage/postgres/PgMigrations.h"
#include "server/storage/sqlite/SqliteDb.h"
#include "server/storage/sqlite/SqliteMigrations.h"
#include "tests/server/TempPostgres.h"

namespace {

using namespace server;

constexpr int kPool = 4;

// The same behaviour asked of each backend: a SQLite file, and a PostgreSQL database on a server of
// the test's own. Two Storage objects on one database stand for two gameservers.
class StorageBackendTest : public ::testing::TestWithParam<std::string> {
protected:
    void SetUp() override {
        if (GetParam() == "postgresql") {
            std::string why;
            postgres_ = testing_server::TempPostgres::shared(why);
            if (!postgres_) GTEST_SKIP() << why;
            db_ = postgres_->newDatabase();
        } else {
            dir_ = std::filesystem::temp_directory_path() /
                   ("storage_backend_" + std::to_string(::getpid()) + "_" + std::to_string(++made_));
            std::filesystem::remove_all(dir_);
            db_ = (dir_ / "accounts.sqlite").string();
        }
        storage_ = openStorage(db_, kPool);
    }
    void TearDown() override {
        storage_.reset();
        if (!dir_.empty()) std::filesystem::remove_all(dir_);
    }

    std::unique_ptr<Storage> anotherServer() { return openStorage(db_, kPool); }
    // SQL run beside the gameservers, as an operator's tool would.
    void rawExec(const std::string& sql) {
        if (postgres_) {
            PgConnection(db_).exec(sql.c_str());
        } else {
            SqliteDb(db_).exec(sql.c_str());
        }
    }
    int64_t rawInteger(const std::string& sql) {
        if (postgres_) return PgConnection(db_).run(sql.c_str()).integer(0, 0);
        SqliteDb db(db_);
        auto& s = db.prepare(sql.c_str());
        const int64_t value = s.step() ? s.integer(0) : 0;
        s.reset();
        return value;
    }
    int64_t schemaVersion() const { return postgres_ ? postgresSchemaVersion() : sqliteSchemaVersion(); }

    // A signed-in player with the opening gold, as the login route leaves one.
    int64_t player(Storage& storage, const std::string& device, int64_t gold = 500) {
        auto tx = storage.begin(Intent::Write);
        const int64_t uid = tx->createAccount("credential-" + device, "勇者", 1000);
        EXPECT_TRUE(tx->addGold(uid, {gold, GoldReason::Starting, 0, 1000}));
        tx->putSession(uid, "token-" + device, 5000);
        tx->commit();
        return uid;
    }
    // Runs `work` in a write transaction, again while the database says it is busy (as a client
    // retries a 503); whether it committed.
    static bool writeRetrying(Storage& storage, const std::function<bool(Transaction&)>& work) {
        for (int attempt = 0; attempt < 50; ++attempt) {
            try {
                auto tx = storage.begin(Intent::Write);
                if (!work(*tx)) return false;
                tx->commit();
                return true;
            } catch (const StorageUnavailable&) {
            } catch (const std::exception& error) {
                ADD_FAILURE() << error.what();
                return false;
            }
        }
        ADD_FAILURE() << "the database stayed busy";
        return false;
    }

    static inline int made_ = 0;
    testing_server::TempPostgres* postgres_ = nullptr;
    std::filesystem::path dir_;
    std::string db_;
    std::unique_ptr<Storage> storage_;
};

TEST_P(StorageBackendTest, EveryCallReadsBackWhatItWrote) {
    const int64_t uid = player(*storage_, "device-a");
    const int64_t other = player(*storage_, "device-b");
    EXPECT_EQ(uid, 10001);  // player ids start at 10001
    EXPECT_EQ(other, 10002);
    {
        auto tx = storage_->begin(Intent::Write);
        EXPECT_EQ(tx->findLogin("credential-device-a"), uid);
        EXPECT_FALSE(tx->findLogin("credential-device-c"));
        tx->setNickname(uid, "阿斩");
        tx->setHeadImage(uid, 3);
        tx->setAdGold(uid, 2, 20000);
        tx->addKills(uid, 40);
        tx->addKills(uid, 2);
        EXPECT_TRUE(tx->addOwned(uid, OwnedKind::HeadImage, 3));
        EXPECT_FALSE(tx->addOwned(uid, OwnedKind::HeadImage, 3));
        EXPECT_TRUE(tx->addOwned(uid, OwnedKind::HeadImage, 1));
        EXPECT_TRUE(tx->addOwned(uid, OwnedKind::Hero, 2));
        tx->setTalent(uid, {1, 1, 100});
        tx->setTalent(uid, {1, 2, 300});
        tx->setTalent(uid, {4, 1, 50});
        tx->setLastAd(uid, 1, 100);
        tx->setLastAd(uid, 1, 200);
        tx->grantTrial(uid, Trial::Hero);
        tx->grantTrial(uid, Trial::Hero);
        tx->putSession(uid, "token-new", 9000);  // replaces the first
        tx->commit();
    }
    auto tx = storage_->begin(Intent::Read);
    const auto row = tx->account(uid);
    ASSERT_TRUE(row);
    EXPECT_EQ(row->nickname, "阿斩");
    EXPECT_TRUE(row->isSetNickname);
    EXPECT_EQ(row->gold, 500);
    EXPECT_EQ(row->headImageId, 3);
    EXPECT_EQ(row->adGoldCount, 2);
    EXPECT_EQ(row->adGoldDay, 20000);
    EXPECT_EQ(row->totalKills, 42);
    EXPECT_FALSE(tx->account(99999));
    EXPECT_EQ(tx->owned(uid, OwnedKind::HeadImage), (std::vector<int>{1, 3}));
    EXPECT_EQ(tx->owned(uid, OwnedKind::Hero), (std::vector<int>{2}));
    EXPECT_TRUE(tx->owned(other, OwnedKind::HeadImage).empty());
    const auto talents = tx->talents(uid);
    ASSERT_EQ(talents.size(), 2u);
    EXPECT_EQ(talents[0].level, 2);
    EXPECT_EQ(talents[0].spent, 300);
    EXPECT_EQ(talents[1].id, 4);
    EXPECT_EQ(tx->lastAd(uid, 1), 200);
    EXPECT_FALSE(tx->lastAd(uid, 2));
    EXPECT_FALSE(tx->session("token-device-a"));
    ASSERT_TRUE(tx->session("token-new"));
    EXPECT_EQ(tx->session("token-new")->uid, uid);
    EXPECT_EQ(tx->session("token-new")->expiresAt, 9000);
    EXPECT_EQ(tx->allUids(), (std::vector<int64_t>{uid, other}));
    EXPECT_TRUE(tx->ledgerMismatches().empty());
    tx->probe();
}

TEST_P(StorageBackendTest, GoldNeverGoesBelowZeroAndEveryChangeHasItsLedgerRow) {
    const int64_t uid = player(*storage_, "device-a");
    {
        auto tx = storage_->begin(Intent::Write);
        EXPECT_TRUE(tx->addGold(uid, {-200, GoldReason::HeadImagePurchase, 2, 1001}));
        EXPECT_FALSE(tx->addGold(uid, {-301, GoldReason::HeroPurchase, 3, 1002}));  // 300 left
        EXPECT_TRUE(tx->addGold(uid, {-300, GoldReason::HeroPurchase, 3, 1003}));
        EXPECT_TRUE(tx->addGold(uid, {40, GoldReason::Battle, 1, 1004}));
        tx->commit();
    }
    {
        auto dropped = storage_->begin(Intent::Write);  // not committed: nothing of it stays
        EXPECT_TRUE(dropped->addGold(uid, {1000, GoldReason::Mail, 1, 1005}));
    }
    auto tx = storage_->begin(Intent::Read);
    EXPECT_EQ(tx->account(uid)->gold, 40);
    EXPECT_TRUE(tx->ledgerMismatches().empty());
    tx.reset();
    rawExec("UPDATE accounts SET gold = gold + 7");  // gold from nowhere: the audit names it
    tx = storage_->begin(Intent::Read);
    const auto mismatches = tx->ledgerMismatches();
    ASSERT_EQ(mismatches.size(), 1u);
    EXPECT_EQ(mismatches[0].uid, uid);
    EXPECT_EQ(mismatches[0].gold, 47);
    EXPECT_EQ(mismatches[0].ledgerSum, 40);
}

TEST_P(StorageBackendTest, MailsTrialsAndRankingKeepTheirRules) {
    const int64_t uid = player(*storage_, "device-a", 100);
    const int64_t rich = player(*storage_, "device-b", 900);
    int64_t first = 0, second = 0;
    {
        auto tx = storage_->begin(Intent::Write);
        first = tx->addMail(uid, {0, "欢迎", "你好", 300, false, 10, 20});
        second = tx->addMail(uid, {0, "测试", "", 0, false, 11, 21});
        EXPECT_GT(second, first);
        EXPECT_FALSE(tx->takeMail(rich, first));  // not theirs
        EXPECT_TRUE(tx->takeMail(uid, first));
        EXPECT_FALSE(tx->takeMail(uid, first));  // once
        EXPECT_TRUE(tx->takeTrial(uid, Trial::Map) == false);
        tx->grantTrial(uid, Trial::Map);
        EXPECT_TRUE(tx->takeTrial(uid, Trial::Map));
        EXPECT_FALSE(tx->takeTrial(uid, Trial::Map));
        tx->commit();
    }
    {
        auto tx = storage_->begin(Intent::Read);
        const auto mails = tx->mails(uid);
        ASSERT_EQ(mails.size(), 2u);
        EXPECT_EQ(mails[0].id, second);  // newest first
        EXPECT_EQ(mails[1].title, "欢迎");
        EXPECT_EQ(mails[1].gold, 300);
        EXPECT_TRUE(mails[1].taken);
        EXPECT_FALSE(mails[0].taken);
        EXPECT_EQ(mails[1].expiresAt, 20);
        const auto top = tx->topByGold(1);
        ASSERT_EQ(top.size(), 1u);
        EXPECT_EQ(top[0].uid, rich);
        EXPECT_EQ(tx->topByGold(5).size(), 2u);
    }
    {
        auto tx = storage_->begin(Intent::Write);
        tx->deleteMails(uid);
        tx->clearTalents(uid);
        tx->commit();
    }
    EXPECT_TRUE(storage_->begin(Intent::Read)->mails(uid).empty());
}

TEST_P(StorageBackendTest, AnAccountKeepsItsNewestBattlesAndEndsEachOnce) {
    const int64_t uid = player(*storage_, "device-a");
    std::vector<int64_t> ids;
    {
        auto tx = storage_->begin(Intent::Write);
        for (int i = 0; i < kBattlesKept + 2; ++i)
            ids.push_back(tx->openBattle(uid, 100 + i, i == 0, i == 1));
        tx->commit();
    }
    for (size_t i = 1; i < ids.size(); ++i)
        EXPECT_GT(ids[i], ids[i - 1]);
    auto tx = storage_->begin(Intent::Write);
    EXPECT_FALSE(tx->battle(uid, ids[0]));  // forgotten
    EXPECT_FALSE(tx->battle(uid, ids[1]));
    const auto kept = tx->battle(uid, ids[2]);
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->startedAt, 102);
    EXPECT_EQ(kept->nextStartedAt, 103);
    EXPECT_FALSE(kept->ended);
    const auto newest = tx->battle(uid, std::nullopt);
    ASSERT_TRUE(newest);
    EXPECT_EQ(newest->id, ids.back());
    EXPECT_FALSE(newest->nextStartedAt);
    EXPECT_TRUE(tx->endBattle(ids[2], 150, 30));
    EXPECT_FALSE(tx->endBattle(ids[2], 151, 30));
    tx->commit();
    tx.reset();
    const auto credits = storage_->begin(Intent::Read)->battleCredits(uid);
    ASSERT_EQ(credits.size(), 1u);
    EXPECT_EQ(credits[0].startedAt, 102);
    EXPECT_EQ(credits[0].seconds, 30);

    // Trials are remembered with their battle.
    auto more = storage_->begin(Intent::Write);
    const int64_t trial = more->openBattle(uid, 500, true, false);
    const auto row = more->battle(uid, trial);
    EXPECT_TRUE(row->heroTrial);
    EXPECT_FALSE(row->mapTrial);
}

TEST_P(StorageBackendTest, AReadSeesOneSnapshot) {
    const int64_t uid = player(*storage_, "device-a");
    auto read = storage_->begin(Intent::Read);
    EXPECT_EQ(read->account(uid)->gold, 500);
    {
        auto write = storage_->begin(Intent::Write);
        EXPECT_TRUE(write->addGold(uid, {100, GoldReason::Battle, 1, 1001}));
        write->commit();
    }
    EXPECT_EQ(read->account(uid)->gold, 500);
    read.reset();
    EXPECT_EQ(storage_->begin(Intent::Read)->account(uid)->gold, 600);
}

// Many purchases of the same portraits at once, half through each of two servers: each portrait is
// paid for once, and the gold is what the ledger says.
TEST_P(StorageBackendTest, ConcurrentPurchasesOnTwoServersNeverPayTwice) {
    const int64_t uid = player(*storage_, "device-a", 1000);
    auto other = anotherServer();
    std::vector<std::thread> threads;
    std::atomic<int> bought = 0;
    for (int i = 0; i < 16; ++i) {
        Storage& server = i % 2 ? *other : *storage_;
        const int portrait = 2 + i % 3;
        threads.emplace_back([&, portrait] {
            bought += writeRetrying(server, [&](Transaction& tx) {
                const auto session = tx.session("token-device-a");
                if (!session) return false;
                const auto owned = tx.owned(session->uid, OwnedKind::HeadImage);
                if (std::find(owned.begin(), owned.end(), portrait) != owned.end()) return false;
                if (!tx.addGold(session->uid, {-200, GoldReason::HeadImagePurchase, portrait, 1001}))
                    return false;
                tx.addOwned(session->uid, OwnedKind::HeadImage, portrait);  // as the route: held now
                return true;
            });
        });
    }
    for (auto& t : threads)
        t.join();
    EXPECT_EQ(bought, 3);
    auto tx = storage_->begin(Intent::Read);
    EXPECT_EQ(tx->account(uid)->gold, 400);
    EXPECT_EQ(tx->owned(uid, OwnedKind::HeadImage), (std::vector<int>{2, 3, 4}));
    EXPECT_TRUE(tx->ledgerMismatches().empty());
}

// A device's first sign-in sent to two servers at once: one account, opened once.
TEST_P(StorageBackendTest, OneDeviceSigningInOnTwoServersAtOnceGetsOneAccount) {
    auto other = anotherServer();
    std::vector<std::thread> threads;
    std::atomic<int> created = 0;
    for (int i = 0; i < 8; ++i) {
        Storage& server = i % 2 ? *other : *storage_;
        threads.emplace_back([&] {
            writeRetrying(server, [&](Transaction& tx) {
                if (tx.findLogin("credential-new")) return true;
                const int64_t uid = tx.createAccount("credential-new", "勇者", 1000);
                ++created;
                return tx.addGold(uid, {500, GoldReason::Starting, 0, 1000});
            });
        });
    }
    for (auto& t : threads)
        t.join();
    auto tx = storage_->begin(Intent::Read);
    ASSERT_EQ(tx->allUids().size(), 1u);
    EXPECT_EQ(tx->account(tx->allUids()[0])->gold, 500);
    EXPECT_TRUE(tx->ledgerMismatches().empty());
}

// A phone number's login, its live code and its failed attempts read back as written; counting failures
// on two servers at once loses none.
TEST_P(StorageBackendTest, PhoneAccountsCodesAndAttemptsKeepTheirRows) {
    const int64_t uid = player(*storage_, "device-a");
    {
        auto tx = storage_->begin(Intent::Write);
        EXPECT_FALSE(tx->phoneAccount("13800138000"));
        tx->addPhoneAccount({"13800138000", uid, "hash-1"});
        tx->setPhonePassword("13800138000", "hash-2");
        tx->putPhoneCode("13800138000", {"code-a", 2000, 0});
        tx->putPhoneCode("13800138000", {"code-b", 3000, 2});  // a new code replaces the old
        tx->setAttempts("address:127.0.0.1", {3, 1500, 0});
        tx->commit();
    }
    {
        auto tx = storage_->begin(Intent::Read);
        const auto account = tx->phoneAccount("13800138000");
        ASSERT_TRUE(account);
        EXPECT_EQ(account->uid, uid);
        EXPECT_EQ(account->passwordHash, "hash-2");
        const auto code = tx->phoneCode("13800138000");
        ASSERT_TRUE(code);
        EXPECT_EQ(code->codeHash, "code-b");
        EXPECT_EQ(code->expiresAt, 3000);
        EXPECT_EQ(code->wrongTries, 2);
        EXPECT_EQ(tx->attempts("address:127.0.0.1").failures, 3);
        EXPECT_EQ(tx->attempts("phone:13900000000").failures, 0);  // never tried: nothing counted
    }
    {
        auto tx = storage_->begin(Intent::Write);
        tx->deletePhoneCode("13800138000");
        tx->commit();
    }
    EXPECT_FALSE(storage_->begin(Intent::Read)->phoneCode("13800138000"));

    auto other = anotherServer();
    std::vector<std::thread> threads;
    for (int i = 0; i < 8; ++i) {
        Storage& server = i % 2 ? *other : *storage_;
        threads.emplace_back([&] {
            writeRetrying(server, [](Transaction& tx) {
                AttemptRow row = tx.attempts("phone:13800138000");
                ++row.failures;
                tx.setAttempts("phone:13800138000", row);
                return true;
            });
        });
    }
    for (auto& t : threads)
        t.join();
    EXPECT_EQ(storage_->begin(Intent::Read)->attempts("phone:13800138000").failures, 8);
}

// What one server wrote, the other answers: nothing a request needs is kept in a server's memory.
TEST_P(StorageBackendTest, AnotherServerAnswersWithWhatTheFirstWrote) {
    const int64_t uid = player(*storage_, "device-a");
    int64_t battle = 0;
    {
        auto tx = storage_->begin(Intent::Write);
        battle = tx->openBattle(uid, 1100, false, false);
        tx->setLastAd(uid, 1, 1100);
        tx->commit();
    }
    auto other = anotherServer();
    auto tx = other->begin(Intent::Write);
    ASSERT_TRUE(tx->session("token-device-a"));
    EXPECT_EQ(tx->session("token-device-a")->uid, uid);
    EXPECT_EQ(tx->lastAd(uid, 1), 1100);
    EXPECT_EQ(tx->battle(uid, std::nullopt)->id, battle);
    EXPECT_TRUE(tx->endBattle(battle, 1130, 30));
    tx->commit();
    EXPECT_FALSE(storage_->begin(Intent::Write)->endBattle(battle, 1131, 30));
}

TEST_P(StorageBackendTest, MigrationsAreRecordedOnceAndANewerDatabaseIsRefused) {
    storage_.reset();
    storage_ = anotherServer();  // opened again: nothing more to apply
    EXPECT_EQ(rawInteger("SELECT COUNT(*) FROM schema_migrations"), schemaVersion());
    rawExec("INSERT INTO accounts(credential, nickname, created_at) VALUES ('kept', 'kept', 1)");
    storage_.reset();
    rawExec("INSERT INTO schema_migrations(version, applied_at) VALUES (" +
            std::to_string(schemaVersion() + 1) + ", 1)");
    try {
        openStorage(db_, kPool);
        FAIL() << "a database newer than the program was opened";
    } catch (const std::runtime_error& error) {
        EXPECT_NE(std::string(error.what()).find("newer than this gameserver knows"), std::string::npos)
            << error.what();
    }
    rawExec("DELETE FROM schema_migrations WHERE version > " + std::to_string(schemaVersion()));
    storage_ = anotherServer();
    auto tx = storage_->begin(Intent::Read);
    EXPECT_EQ(tx->findLogin("kept"), 10001);
    EXPECT_EQ(tx->allUids().size(), 1u);
}

// Beyond the pool's size a transaction waits for a connection, and is told the database is busy
// when none comes back in time.
TEST_P(StorageBackendTest, TransactionsBeyondThePoolWaitThenAreToldTheDatabaseIsBusy) {
    if (!postgres_) GTEST_SKIP() << "SQLite has no pool";
    player(*storage_, "device-a");
    std::vector<std::unique_ptr<Transaction>> held;
    for (int i = 0; i < kPool; ++i)
        held.push_back(storage_->begin(Intent::Read));
    EXPECT_THROW(storage_->begin(Intent::Read), StorageUnavailable);
    std::thread giveBack([&] { held.pop_back(); });
    EXPECT_TRUE(storage_->begin(Intent::Read)->account(10001));
    giveBack.join();
}

// The database server restarted under a running gameserver: the broken connections are told apart
// from our faults, dropped, and replaced, so the next request succeeds.
TEST_P(StorageBackendTest, ADatabaseRestartCostsOnlyTheRequestsInFlight) {
    if (!postgres_) GTEST_SKIP() << "a SQLite file has no server";
    const int64_t uid = player(*storage_, "device-a");
    ASSERT_TRUE(postgres_->restart());
    bool failedOnce = false;
    for (int i = 0; i < kPool + 1; ++i) {
        try {
            auto tx = storage_->begin(Intent::Write);
            EXPECT_TRUE(tx->addGold(uid, {10, GoldReason::Battle, 1, 1001}));
            tx->commit();
            break;
        } catch (const StorageUnavailable&) {
            failedOnce = true;
        }
    }
    EXPECT_TRUE(failedOnce);
    auto tx = storage_->begin(Intent::Read);
    EXPECT_EQ(tx->account(uid)->gold, 510);
    EXPECT_TRUE(tx->ledgerMismatches().empty());
}

TEST(PostgresStorageTest, AServerThatCannotBeReachedIsUnavailableNotAFault) {
    EXPECT_THROW(openStorage("postgresql:///horde?host=/nonexistent-folder&connect_timeout=1", 2),
                 StorageUnavailable);
}

TEST(PostgresStorageTest, ThePasswordOfAnAddressStaysOutOfTheLog) {
    const struct {
        const char* db;
        const char* shown;
    } cases[] = {
        {"postgresql://horde:s3cret@db.local:5432/horde", "postgresql://horde:***@db.local:5432/horde"},
        {"postgres://horde@db.local/horde", "postgres://horde@db.local/horde"},
        {"postgresql:///horde?host=/tmp&password=s3cret&user=x",
         "postgresql:///horde?host=/tmp&password=***&user=x"},
        {"postgresql://db.local/horde?password=s3cret", "postgresql://db.local/horde?password=***"},
        {"/var/lib/horde/accounts:s3cret@x.sqlite", "/var/lib/horde/accounts:s3cret@x.sqlite"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(withoutPassword(c.db), c.shown);
}

// A file as the gameserver left it before its migrations were recorded opens, keeps every row and
// goes on from where it was.
TEST(SqliteMigrationTest, ADatabaseFromBeforeRecordedMigrationsKeepsEveryRow) {
    const auto file = std::filesystem::temp_directory_path() /
                      ("before_migrations_" + std::to_string(::getpid()) + ".sqlite");
    std::filesystem::remove(file);
    {
        std::ifstream dump(std::string(SERVER_TEST_DATA) + "/before_migrations.sql");
        ASSERT_TRUE(dump) << "the dump is missing";
        const std::string sql((std::istreambuf_iterator<char>(dump)), std::istreambuf_iterator<char>());
        SqliteDb(file.string()).exec(sql.c_str());
    }
    auto storage = openStorage(file.string(), kPool);
    {
        auto tx = storage->begin(Intent::Read);
        const auto a = tx->account(10001);
        ASSERT_TRUE(a);
        EXPECT_EQ(a->nickname, "阿斩");
        EXPECT_EQ(a->gold, 300);
        EXPECT_EQ(a->adGoldCount, 1);
        EXPECT_EQ(tx->owned(10001, OwnedKind::HeadImage), (std::vector<int>{1, 2}));
        EXPECT_EQ(tx->talents(10001).size(), 1u);
        EXPECT_TRUE(tx->lastAd(10001, 1));
        EXPECT_EQ(tx->mails(10002).size(), 2u);
        EXPECT_EQ(tx->mails(10002)[0].title, "测试");
        EXPECT_EQ(tx->battle(10001, std::nullopt)->id, 1);
        EXPECT_TRUE(tx->session("6aecf110237183a54da5a771d1108ebf9a94ef85bb6f65a613bc7e2eefa748f3"));
        EXPECT_TRUE(tx->ledgerMismatches().empty());
    }
    auto tx = storage->begin(Intent::Write);
    EXPECT_EQ(tx->createAccount("credential-new", "勇者", 1), 10003);
    EXPECT_EQ(tx->openBattle(10002, 1, false, false), 2);
    EXPECT_EQ(tx->addMail(10001, {0, "t", "c", 0, false, 1, 2}), 4);
    tx.reset();
    storage.reset();
    for (const char* suffix : {"", "-wal", "-shm"})
        std::filesystem::remove(file.string() + suffix);
}

INSTANTIATE_TEST_SUITE_P(Backends, StorageBackendTest, ::testing::Values("sqlite", "postgresql"),
                         [](const auto& info) { return info.param; });

}  // namespace
