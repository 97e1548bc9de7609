/*
 * Settles one claim for a watched video: it checks the purpose and the cool-down, pays gold or
 * grants a trial, then records the time. Refusals return before anything is written, so they do
 * not restart the cool-down.
 */
#include "game/net/ApiRoutes.h"
#include "server/routes/Handlers.h"

namespace server {

// A watched rewarded video: the gold purpose pays up to its daily number, and no purpose is paid
// again within the cool-down.
Outcome advertisement(Call& call) {
    namespace key = game::api::key;
    namespace err = game::api::err;
    const auto& e = call.economy;
    auto adId = call.fields.integer(key::adId, 0, 1000);
    if (!adId) return Outcome::failure(adId.error());
    const int purpose = static_cast<int>(adId.value());
    if (!e.adPurposes.contains(purpose)) return refuse(err::unknownId, "no such video purpose");
    // The allowance shortens the wait: with 60 and 5 seconds, a claim 55 seconds after the last
    // one passes.
    const int64_t coolDown = e.adCooldownSeconds - e.adLatencyAllowanceSeconds;
    if (auto last = call.tx.lastAd(call.uid, purpose); last && call.now - *last < coolDown) {
        return refuse(err::adRefused, "video cool-down is running");
    }
    const auto account = *call.tx.account(call.uid);
    const int64_t today = e.dayOf(call.now);
    // The stored count belongs to adGoldDay; on another day it starts again from zero.
    int countToday = account.adGoldDay == today ? account.adGoldCount : 0;
    if (purpose == e.goldAdId) {
        if (countToday >= e.adGoldPerDay) return refuse(err::adRefused, "daily video gold is used up");
        call.tx.addGold(call.uid, {e.adGold, GoldReason::Video, purpose, call.now});
        call.tx.setAdGold(call.uid, ++countToday, today);
    }
    if (purpose == e.heroTrialAdId) call.tx.grantTrial(call.uid, Trial::Hero);
    if (purpose == e.mapTrialAdId) call.tx.grantTrial(call.uid, Trial::Map);
    call.tx.setLastAd(call.uid, purpose, call.now);
    // The account is read again because `account` was copied before the gold was added.
    return nlohmann::json{{key::money, call.tx.account(call.uid)->gold}, {key::getMoneyNum, countToday}};
}

}  // namespace server
