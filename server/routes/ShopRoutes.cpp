/*
 * Spends and refunds a player's gold on heroes, portraits and talents, and sets the portrait in
 * use and the nickname. A purchase checks the id, then ownership or level, then charges through
 * addGold(), and records the goods only if the charge went through. Charge and goods share the
 * caller's transaction, so neither is kept without the other. Talents also store what was spent,
 * which resetTalent() pays back.
 */
#include <algorithm>
#include <numeric>

#include "game/net/ApiRoutes.h"
#include "server/economy/Nickname.h"
#include "server/routes/Handlers.h"

namespace server {
namespace {

namespace key = game::api::key;
namespace err = game::api::err;

// Upper bound for ids in requests; it fits an int, so the casts below lose nothing.
constexpr int64_t kMaxId = 1'000'000;

bool owns(Call& call, OwnedKind kind, int id) {
    const auto ids = call.tx.owned(call.uid, kind);
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

// Reads the balance anew, so calling it after addGold() gives the amount left after the purchase.
int64_t goldOf(Call& call) {
    return call.tx.account(call.uid)->gold;
}

// The portrait id of a request, with the portrait errCodes for a missing or unknown one.
game::Result<int, ApiError> headImageIdOf(Call& call) {
    using Out = game::Result<int, ApiError>;
    // The text is looked at first to tell a missing id from a bad one. Anything that is no number,
    // out of range or not in the catalogue is then the same "unknown" refusal.
    auto text = call.fields.text(key::headImageId);
    if (!text || text->empty()) return Out::failure({err::headImageEmpty, "headImageId is missing"});
    auto id = call.fields.integer(key::headImageId, 0, kMaxId);
    if (!id || !call.economy.headImagePrice(static_cast<int>(id.value()))) {
        return Out::failure({err::headImageUnknown, "no such portrait"});
    }
    return static_cast<int>(id.value());
}

}  // namespace

Outcome buyRole(Call& call) {
    auto roleId = call.fields.integer(key::roleId, 0, kMaxId);
    if (!roleId) return Outcome::failure(roleId.error());
    const auto* hero = call.economy.hero(static_cast<int>(roleId.value()));
    if (hero == nullptr) return refuse(err::unknownId, "no such hero");
    // Tested before the sale list, so an owner is told of owning the hero even when it is not sold
    // for gold.
    if (owns(call, OwnedKind::Hero, hero->id)) return refuse(err::notForSale, "hero already owned");
    if (!call.economy.heroesForGold.contains(hero->id))
        return refuse(err::notForSale, "hero is not for sale");
    // The price goes in as a negative amount, with the hero's id kept in the entry. A false result
    // means too little gold, and the hero is not added.
    if (!call.tx.addGold(call.uid, {-hero->money, GoldReason::HeroPurchase, hero->id, call.now}))
        return refuse(err::notEnoughGold, "not enough gold");
    call.tx.addOwned(call.uid, OwnedKind::Hero, hero->id);
    return nlohmann::json{{key::money, goldOf(call)},
                          {key::roleData, roleRecord(call.economy, hero->id, true)}};
}

Outcome buyHeadImage(Call& call) {
    auto id = headImageIdOf(call);
    if (!id) return Outcome::failure(id.error());
    if (owns(call, OwnedKind::HeadImage, id.value()))
        return refuse(err::headImageOwned, "portrait already owned");
    // Has a value here, since headImageIdOf() refuses ids without a price.
    const int64_t price = *call.economy.headImagePrice(id.value());
    if (!call.tx.addGold(call.uid, {-price, GoldReason::HeadImagePurchase, id.value(), call.now})) {
        return refuse(err::notEnoughGold, "not enough gold");
    }
    call.tx.addOwned(call.uid, OwnedKind::HeadImage, id.value());
    return nlohmann::json::object();
}

Outcome useHeadImage(Call& call) {
    auto id = headImageIdOf(call);
    if (!id) return Outcome::failure(id.error());
    if (!owns(call, OwnedKind::HeadImage, id.value()))
        return refuse(err::headImageNotOwned, "portrait not owned");
    call.tx.setHeadImage(call.uid, id.value());
    return nlohmann::json::object();
}

Outcome buyTalent(Call& call) {
    auto talentId = call.fields.integer(key::talentId, 0, kMaxId);
    if (!talentId) return Outcome::failure(talentId.error());
    const auto* talent = call.economy.talent(static_cast<int>(talentId.value()));
    if (talent == nullptr) return refuse(err::unknownId, "no such talent");
    const auto rows = call.tx.talents(call.uid);
    auto row = std::find_if(rows.begin(), rows.end(), [&](const TalentRow& r) { return r.id == talent->id; });
    // A talent never bought has no row and starts at level 0 with nothing spent.
    TalentRow current = row != rows.end() ? *row : TalentRow{talent->id, 0, 0};
    const auto level = static_cast<size_t>(current.level);
    // Both limits count: with lvmax 5 but three prices, level 3 is the top, as priceList[3] does
    // not exist.
    if (current.level >= talent->lvmax || level >= talent->priceList.size()) {
        return refuse(err::talentAtTop, "talent is at its top level");
    }
    // Indexed by the level before the purchase: with prices 100 and 200, going from level 1 to 2
    // costs priceList[1], 200, and spent reaches 300.
    const int64_t price = talent->priceList[level];
    if (!call.tx.addGold(call.uid, {-price, GoldReason::TalentPurchase, talent->id, call.now}))
        return refuse(err::notEnoughGold, "not enough gold");
    current.level += 1;
    current.spent += price;
    call.tx.setTalent(call.uid, current);
    return nlohmann::json{
        {key::money, goldOf(call)}, {key::talentId, talent->id}, {key::level, current.level}};
}

Outcome resetTalent(Call& call) {
    const auto rows = call.tx.talents(call.uid);
    // The refund adds up what was paid, not today's prices, so a changed price list does not alter
    // it. The int64_t start value sets the type of the sum; a plain 0 would add in int.
    const int64_t refund = std::accumulate(rows.begin(), rows.end(), int64_t{0},
                                           [](int64_t sum, const TalentRow& r) { return sum + r.spent; });
    // Must follow the sum, which needs the rows. With nothing spent, no ledger entry is made.
    call.tx.clearTalents(call.uid);
    if (refund > 0) call.tx.addGold(call.uid, {refund, GoldReason::TalentRefund, 0, call.now});
    return nlohmann::json{{key::money, goldOf(call)}};
}

Outcome setNickname(Call& call) {
    auto name = call.fields.text(key::nickname);
    if (!name) return refuse(err::malformed, "field \"nickname\" is missing", 400);
    const auto& e = call.economy;
    // The normalized form is what gets stored and answered, so the client should show the reply
    // rather than what was typed.
    auto stored = normalizeNickname(*name, e.nicknameMin, e.nicknameMax, e.forbiddenWords);
    if (!stored) return refuse(stored.error().errCode, stored.error().msg);
    call.tx.setNickname(call.uid, stored.value());
    return nlohmann::json{{key::nickname, stored.value()}};
}

}  // namespace server
