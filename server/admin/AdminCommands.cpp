/*
 * Carries out the operator's commands, each inside one storage transaction: a write transaction to
 * send mail or issue a code, a read transaction to audit or show an account. A command that
 * refuses its input returns before it writes anything, and the writing commands commit once, after
 * their last change. Results go back to the caller as values; nothing is printed here.
 */
#include "server/admin/AdminCommands.h"

#include "server/auth/OneTimeCode.h"
#include "server/auth/PhoneRules.h"
#include "server/economy/Accounts.h"

namespace server {

game::Result<int64_t> sendMailCommand(Storage& storage, const Economy& economy, std::optional<int64_t> uid,
                                      int64_t gold, const std::string& title, const std::string& text,
                                      int64_t now) {
    auto tx = storage.begin(Intent::Write);
    std::vector<int64_t> targets;
    if (uid) {
        // Looked up in the same transaction that adds the mail, so an unknown id returns before a
        // target is queued and without a commit.
        if (!tx->account(*uid)) return game::Result<int64_t>::failure("no player " + std::to_string(*uid));
        targets.push_back(*uid);
    } else {
        // With no accounts the list is empty, and the command succeeds with 0 mails.
        targets = tx->allUids();
    }
    for (int64_t target : targets)
        sendMail(*tx, economy, target, title, text, gold, now);
    tx->commit();
    return static_cast<int64_t>(targets.size());
}

std::vector<LedgerMismatch> auditCommand(Storage& storage) {
    // The temporary transaction lives until the end of this statement, after the result has been
    // built.
    return storage.begin(Intent::Read)->ledgerMismatches();
}

std::optional<nlohmann::json> showAccountCommand(Storage& storage, int64_t uid) {
    auto tx = storage.begin(Intent::Read);
    auto account = tx->account(uid);
    if (!account) return std::nullopt;
    // Starting from array() makes an account without talents show [] instead of null; the same
    // goes for mails.
    nlohmann::json talents = nlohmann::json::array();
    for (const auto& t : tx->talents(uid))
        talents.push_back({{"id", t.id}, {"level", t.level}, {"spent", t.spent}});
    nlohmann::json mails = nlohmann::json::array();
    for (const auto& m : tx->mails(uid)) {
        mails.push_back({{"id", m.id},
                         {"title", m.title},
                         {"gold", m.gold},
                         {"taken", m.taken},
                         {"expiresAt", m.expiresAt}});
    }
    return nlohmann::json{{"uid", account->uid},
                          {"nickname", account->nickname},
                          {"gold", account->gold},
                          {"headImageId", account->headImageId},
                          {"totalKills", account->totalKills},
                          {"heroes", tx->owned(uid, OwnedKind::Hero)},
                          {"headImages", tx->owned(uid, OwnedKind::HeadImage)},
                          {"maps", tx->owned(uid, OwnedKind::Map)},
                          {"achievements", tx->owned(uid, OwnedKind::Achievement)},
                          {"talents", std::move(talents)},
                          {"mails", std::move(mails)}};
}

game::Result<std::string> issueCodeCommand(Storage& storage, const std::string& phone, int64_t now) {
    if (!isPhoneNumber(phone)) return game::Result<std::string>::failure("--phone needs 11 digits");
    const std::string code = newCode();
    auto tx = storage.begin(Intent::Write);
    // The expiry is an absolute time: issued at 1000, the code runs out at 1600.
    tx->putPhoneCode(phone, {hashCode(code), now + kCodeSeconds, 0});
    tx->commit();
    return code;
}

}  // namespace server
