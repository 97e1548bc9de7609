#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "server/storage/PhoneAccountRows.h"

namespace server {

struct AccountRow {
    int64_t uid = 0;
    std::string nickname;
    int64_t gold = 0;
    int headImageId = 0;
    bool isSetNickname = false;
    int adGoldCount = 0;  // gold-for-video rewards on adGoldDay
    int64_t adGoldDay = 0;
    int64_t totalKills = 0;
};

// Why an account's gold changed; each names what the `source` of its ledger row is.
enum class GoldReason {
    Starting,           // the opening gold (source 0)
    CarriedOver,        // the balance of an account from before the ledger (source 0)
    Battle,             // a battle's own gold (the battle's id)
    Achievement,        // an achievement's reward (the achievement's id)
    Mail,               // a mail's reward (the mail's id)
    Video,              // a rewarded video (its purpose)
    HeroPurchase,       // (the hero's id)
    HeadImagePurchase,  // (the portrait's id)
    TalentPurchase,     // (the talent's id)
    TalentRefund,       // a talent reset (source 0)
};

// The name a ledger row stores for a reason.
const char* reasonName(GoldReason reason);

// One change of gold, as its ledger row records it.
struct GoldChange {
    int64_t amount = 0;
    GoldReason reason = GoldReason::Starting;
    int64_t source = 0;
    int64_t at = 0;
};

// An account whose gold is not the sum of its ledger.
struct LedgerMismatch {
    int64_t uid = 0;
    int64_t gold = 0;
    int64_t ledgerSum = 0;
};

// The gold of every ledger row of one reason, over all accounts.
struct LedgerTotal {
    std::string reason;
    int64_t gold = 0;
    int64_t changes = 0;
};

// Sets of ids an account holds, one kind each.
enum class OwnedKind {
    Hero = 1,
    HeadImage = 2,
    Map = 3,
    Achievement = 4,
    CollectedAbility = 5,
    CollectedPassive = 6,
    CollectedProp = 7,
    UnlockedAbility = 8,
    UnlockedPassive = 9,
};

struct TalentRow {
    int id = 0;
    int level = 0;
    int64_t spent = 0;  // what the levels cost, refunded by a reset
};

struct MailRow {
    int64_t id = 0;
    std::string title;
    std::string content;
    int64_t gold = 0;
    bool taken = false;
    int64_t createdAt = 0;
    int64_t expiresAt = 0;
};

struct SessionRow {
    int64_t uid = 0;
    int64_t expiresAt = 0;
};

// A battle granted by a trial video: with a hero, or on a map, the player does not own.
enum class Trial {
    Hero = 1,
    Map = 2,
};

struct BattleRow {
    int64_t id = 0;
    int64_t startedAt = 0;
    bool ended = false;
    // When the account's next battle started: a battle cannot have lasted beyond it.
    std::optional<int64_t> nextStartedAt;
    bool heroTrial = false;
    bool mapTrial = false;
};

// An ended battle of the kept ones: when it started and the seconds its report was credited.
struct BattleCredit {
    int64_t startedAt = 0;
    int64_t seconds = 0;
};

// Battles an account keeps: room for many reports that wait on a device for the next login.
inline constexpr int kBattlesKept = 32;

struct RankRow {
    int64_t uid = 0;
    std::string nickname;
    int headImageId = 0;
    int64_t gold = 0;
};

// One unit of work on the accounts: everything done through it happens together at commit() or not
// at all (destroying it uncommitted rolls back). The routes read, check and then write (is the
// portrait owned, then pay for it), so a backend must make write transactions serializable: SQLite
// by taking them one at a time, a shared database by locking the account's row when the transaction
// begins or by serializable isolation with retries. A read transaction sees one consistent snapshot
// and must not write. Storage errors throw std::runtime_error (StorageUnavailable when the database
// cannot be reached).
class Transaction {
public:
    virtual ~Transaction() = default;

    virtual std::optional<int64_t> findLogin(const std::string& credentialHash) = 0;
    virtual int64_t createAccount(const std::string& credentialHash, const std::string& nickname,
                                  int64_t now) = 0;
    virtual std::optional<AccountRow> account(int64_t uid) = 0;
    // Adds the change to the gold and writes its ledger row; false, changing nothing, when the
    // result would be below zero.
    virtual bool addGold(int64_t uid, const GoldChange& change) = 0;
    virtual void setNickname(int64_t uid, const std::string& nickname) = 0;
    virtual void setHeadImage(int64_t uid, int headImageId) = 0;
    virtual void setAdGold(int64_t uid, int count, int64_t day) = 0;
    virtual void addKills(int64_t uid, int64_t kills) = 0;

    // One session per account: a new one replaces the old.
    virtual void putSession(int64_t uid, const std::string& tokenHash, int64_t expiresAt) = 0;
    // The session of that token, none when its account is gone (a session that outlived its
    // account is no login).
    virtual std::optional<SessionRow> session(const std::string& tokenHash) = 0;

    virtual std::vector<int> owned(int64_t uid, OwnedKind kind) = 0;
    // True when the id was not held before.
    virtual bool addOwned(int64_t uid, OwnedKind kind, int id) = 0;

    virtual std::vector<TalentRow> talents(int64_t uid) = 0;
    virtual void setTalent(int64_t uid, const TalentRow& talent) = 0;
    virtual void clearTalents(int64_t uid) = 0;

    virtual std::optional<int64_t> lastAd(int64_t uid, int adId) = 0;
    virtual void setLastAd(int64_t uid, int adId, int64_t at) = 0;

    virtual int64_t addMail(int64_t uid, const MailRow& mail) = 0;
    virtual std::vector<MailRow> mails(int64_t uid) = 0;
    // True when the mail was the player's and not taken yet; it is taken afterwards.
    virtual bool takeMail(int64_t uid, int64_t mailId) = 0;
    virtual void deleteMails(int64_t uid) = 0;

    // A watched trial video: the next battle may use it (one of each kind waits at most).
    virtual void grantTrial(int64_t uid, Trial trial) = 0;
    // Uses up the waiting trial of that kind; false when there was none.
    virtual bool takeTrial(int64_t uid, Trial trial) = 0;

    // Opens a battle (with the trials it was granted) and returns its id, which grows with every
    // start. An account keeps its newest kBattlesKept battles, open or ended; older ones are forgotten.
    virtual int64_t openBattle(int64_t uid, int64_t now, bool heroTrial, bool mapTrial) = 0;
    // The account's battle of that id, or its newest battle without one; nothing when there is none.
    virtual std::optional<BattleRow> battle(int64_t uid, std::optional<int64_t> battleId) = 0;
    // Marks an open battle ended with the seconds credited to it; false when it was ended already.
    virtual bool endBattle(int64_t battleId, int64_t now, int64_t seconds) = 0;
    // The account's kept ended battles.
    virtual std::vector<BattleCredit> battleCredits(int64_t uid) = 0;

    // Phone accounts, in tables of their own: the number's login, its one code, failed attempts.
    virtual std::optional<PhoneAccountRow> phoneAccount(const std::string& phone) = 0;
    virtual void addPhoneAccount(const PhoneAccountRow& row) = 0;
    virtual void setPhonePassword(const std::string& phone, const std::string& passwordHash) = 0;
    virtual std::optional<PhoneCodeRow> phoneCode(const std::string& phone) = 0;
    // One code per number: a new one replaces the old.
    virtual void putPhoneCode(const std::string& phone, const PhoneCodeRow& code) = 0;
    virtual void deletePhoneCode(const std::string& phone) = 0;
    // Zeros for a subject that has none counted.
    virtual AttemptRow attempts(const std::string& subject) = 0;
    virtual void setAttempts(const std::string& subject, const AttemptRow& row) = 0;

    virtual std::vector<RankRow> topByGold(int limit) = 0;
    virtual std::vector<int64_t> allUids() = 0;
    // Every account whose gold differs from the sum of its ledger rows, by uid.
    virtual std::vector<LedgerMismatch> ledgerMismatches() = 0;
    // The ledger summed by reason, by reason's name.
    virtual std::vector<LedgerTotal> ledgerTotals() = 0;
    // Touches the database, so that one that cannot be read is noticed (for the health check).
    virtual void probe() = 0;

    virtual void commit() = 0;
};

// The database cannot be reached in time (locked by someone else, gone, out of space): the request
// may succeed later, so it is answered as unavailable rather than as a fault of ours.
class StorageUnavailable : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

enum class Intent {
    Read,   // reads only; runs beside the writes on a snapshot of its own and never waits for them
    Write,  // serialized with every other write
};

class Storage {
public:
    virtual ~Storage() = default;
    // Throws StorageUnavailable when the database does not let the transaction begin within
    // about a second.
    virtual std::unique_ptr<Transaction> begin(Intent intent) = 0;
    // A read for a caller that must never block (an event loop): nothing when it cannot begin at
    // once, and where one of its statements would wait for a lock it throws StorageUnavailable
    // instead. Such a read may always be run again with begin(Intent::Read) where waiting is fine.
    virtual std::unique_ptr<Transaction> beginReadWithoutWaiting() = 0;
};

}  // namespace server
