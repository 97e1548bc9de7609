/*
 * Answers what a player has: heroes, portraits, maps, achievements, collection and talents. Heroes
 * and portraits walk the economy's catalogue and mark each entry against the owned ids, so unowned
 * ones are listed too; the others return only what is stored for the player. These handlers change
 * nothing, which lets their routes run in read transactions.
 */
#include <algorithm>

#include "game/net/ApiRoutes.h"
#include "server/routes/Handlers.h"

namespace server {
namespace {

namespace key = game::api::key;

bool holds(const std::vector<int>& ids, int id) {
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

nlohmann::json idList(Call& call, OwnedKind kind) {
    return call.tx.owned(call.uid, kind);
}

}  // namespace

nlohmann::json roleRecord(const Economy& economy, int heroId, bool owned) {
    // Filled in place: a braced list would build each pair as an array first and copy it.
    nlohmann::json record = nlohmann::json::object();
    record[key::id] = heroId;
    // Tells whether the hero is sold for gold, whoever owns it; ownership is isBuy alone.
    record[key::isOpen] = economy.heroesForGold.contains(heroId);
    record[key::isBuy] = owned;
    return record;
}

Outcome role(Call& call) {
    const auto owned = call.tx.owned(call.uid, OwnedKind::Hero);
    nlohmann::json list = nlohmann::json::array();
    for (const auto& hero : call.economy.heroes)
        list.push_back(roleRecord(call.economy, hero.id, holds(owned, hero.id)));
    return nlohmann::json{{key::roleList, std::move(list)}};
}

Outcome headImage(Call& call) {
    const auto owned = call.tx.owned(call.uid, OwnedKind::HeadImage);
    // The account row must exist for call.uid, which the access check took from a live session.
    const int inUse = call.tx.account(call.uid)->headImageId;
    nlohmann::json list = nlohmann::json::array();
    for (const auto& [id, price] : call.economy.headImages) {
        list.push_back(
            {{key::id, id}, {key::price, price}, {key::isGet, holds(owned, id)}, {key::isUse, id == inUse}});
    }
    return nlohmann::json{{key::headImageList, std::move(list)}};
}

Outcome map(Call& call) {
    return nlohmann::json{{key::mapIds, idList(call, OwnedKind::Map)}};
}

Outcome achievement(Call& call) {
    return nlohmann::json{{key::achievementIds, idList(call, OwnedKind::Achievement)}};
}

Outcome collection(Call& call) {
    return nlohmann::json{{key::abilityIds, idList(call, OwnedKind::CollectedAbility)},
                          {key::passiveIds, idList(call, OwnedKind::CollectedPassive)},
                          {key::propIds, idList(call, OwnedKind::CollectedProp)}};
}

// Talents at level 0 are left out, so a client must read a missing id as level 0. Rows with levels
// 0 and 2 give one entry.
nlohmann::json talentLevels(Call& call) {
    nlohmann::json list = nlohmann::json::array();
    for (const auto& t : call.tx.talents(call.uid)) {
        if (t.level > 0) list.push_back({{key::id, t.id}, {key::level, t.level}});
    }
    return list;
}

Outcome talent(Call& call) {
    return nlohmann::json{{key::talentList, talentLevels(call)}};
}

}  // namespace server
