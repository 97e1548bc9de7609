/*
 * Lists a player's mails, pays out their gold, deletes them, and answers the gold ranking. The
 * mail routes work from liveMails(), so an expired mail is neither shown nor paid, and each payout
 * goes through take(), which keeps a mail from paying twice. Nothing commits here: the grants and
 * marks of one request stand or fall with the caller's transaction.
 */
#include "game/net/ApiRoutes.h"
#include "server/economy/Accounts.h"
#include "server/routes/Handlers.h"

namespace server {
namespace {

namespace key = game::api::key;
namespace err = game::api::err;

// A mail is gone from the second it expires: expiresAt equal to now is already dropped.
std::vector<MailRow> liveMails(Call& call) {
    auto mails = call.tx.mails(call.uid);
    std::erase_if(mails, [&](const MailRow& m) { return m.expiresAt <= call.now; });
    return mails;
}

// Takes the mail's gold if it is still untaken; the gold granted.
int64_t take(Call& call, const MailRow& mail) {
    // The flag comes from the list read earlier; takeMail() has the last word, and gold is added
    // only after it succeeds. A mail without gold is still marked taken but makes no ledger entry.
    if (mail.taken || !call.tx.takeMail(call.uid, mail.id)) return 0;
    if (mail.gold > 0) call.tx.addGold(call.uid, {mail.gold, GoldReason::Mail, mail.id, call.now});
    return mail.gold;
}

Outcome rewardReply(int64_t gold) {
    return nlohmann::json{{key::reward, goldRewards(gold)}};
}

// With mails of 100 already taken, 50 untaken and 0 untaken, the reply says 50. Nothing to take is
// a success with 0, not a refusal.
Outcome takeAll(Call& call) {
    int64_t gold = 0;
    for (const auto& mail : liveMails(call))
        gold += take(call, mail);
    return rewardReply(gold);
}

}  // namespace

Outcome mailList(Call& call) {
    nlohmann::json list = nlohmann::json::array();
    for (const auto& m : liveMails(call)) {
        list.push_back({{key::id, std::to_string(m.id)},
                        {key::title, m.title},
                        {key::content, m.content},
                        {key::isGet, m.taken},
                        {key::createAt, m.createdAt},
                        {key::expireTime, m.expiresAt},
                        {key::rewards, goldRewards(m.gold)}});
    }
    return nlohmann::json{{key::mailList, std::move(list)}};
}

Outcome getReward(Call& call) {
    auto mailId = call.fields.integer(key::mailId, 1, INT64_MAX);
    if (!mailId) return Outcome::failure(mailId.error());
    // Searching the player's own live mails makes a foreign or expired id "no such mail". A mail
    // taken before answers 0 gold, so a repeated request does no harm.
    for (const auto& mail : liveMails(call)) {
        if (mail.id == mailId.value()) return rewardReply(take(call, mail));
    }
    return refuse(err::unknownId, "no such mail");
}

Outcome getAllReward(Call& call) {
    return takeAll(call);
}

// Untaken gold is granted before the mail goes.
Outcome delAllMail(Call& call) {
    Outcome granted = takeAll(call);
    // Runs in the same transaction as the grants, so an exception here undoes them too and no gold
    // is paid for mail that stays.
    call.tx.deleteMails(call.uid);
    return granted;
}

Outcome moneyRankingList(Call& call) {
    nlohmann::json list = nlohmann::json::array();
    for (const auto& row : call.tx.topByGold(call.economy.rankingSize)) {
        // The uid goes out as a decimal string, the gold as a number.
        list.push_back({{key::userId, std::to_string(row.uid)},
                        {key::nickname, row.nickname},
                        {key::headImageId, row.headImageId},
                        {key::money, row.gold}});
    }
    return nlohmann::json{{key::moneyRankingList, std::move(list)}};
}

}  // namespace server
