/*
 * Opens player accounts, writes mail and shapes gold rewards for the client. The functions work
 * inside the caller's transaction and do not commit, so a new account, its starter set and its
 * welcome mail stand or fall together.
 */
#include "server/economy/Accounts.h"

#include "game/net/ApiRoutes.h"

namespace server {

int64_t findOrOpenAccount(Transaction& tx, const Economy& e, const std::string& credentialHash, int64_t now) {
    // A known credential returns here, which keeps the starter set from being granted again on
    // later logins.
    if (auto uid = tx.findLogin(credentialHash)) return *uid;
    const int64_t uid = tx.createAccount(credentialHash, e.defaultNickname, now);
    if (e.startingGold > 0) tx.addGold(uid, {e.startingGold, GoldReason::Starting, 0, now});
    for (int id : e.starterHeroes)
        tx.addOwned(uid, OwnedKind::Hero, id);
    for (int id : e.starterMaps)
        tx.addOwned(uid, OwnedKind::Map, id);
    for (int id : e.starterHeadImages)
        tx.addOwned(uid, OwnedKind::HeadImage, id);
    for (int id : e.starterAbilities)
        tx.addOwned(uid, OwnedKind::UnlockedAbility, id);
    for (int id : e.starterPassives)
        tx.addOwned(uid, OwnedKind::UnlockedPassive, id);
    // The first starter image becomes the one shown, after the loop above has made it owned.
    if (!e.starterHeadImages.empty()) tx.setHeadImage(uid, e.starterHeadImages.front());
    sendMail(tx, e, uid, e.welcomeTitle, e.welcomeContent, e.welcomeGold, now);
    return uid;
}

int64_t sendMail(Transaction& tx, const Economy& e, int64_t uid, const std::string& title,
                 const std::string& content, int64_t gold, int64_t now) {
    MailRow mail;
    mail.title = title;
    mail.content = content;
    mail.gold = gold;
    mail.createdAt = now;
    mail.expiresAt = now + e.mailSeconds;
    return tx.addMail(uid, mail);
}

nlohmann::json goldRewards(int64_t gold) {
    namespace key = game::api::key;
    nlohmann::json list = nlohmann::json::array();
    // Zero or negative gold adds no record, so the client gets an empty list and not a reward of
    // 0.
    if (gold > 0) list.push_back({{key::type, 1}, {key::subType, 1}, {key::num, gold}});
    return list;
}

}  // namespace server
