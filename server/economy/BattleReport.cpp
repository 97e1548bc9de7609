/*
 * Reads a client's battle report and accepts it only if the economy's rules allow such a battle.
 * readBattleReport first checks that the fields are well formed, then compares them with the map's
 * waves and the battle limits, and last resolves the id collections. The order matters, since
 * later checks use the map and live time as lookup keys. The first failed check ends the reading
 * with an ApiError, so a BattleResult is returned only when all checks pass.
 */
#include "server/economy/BattleReport.h"

#include <algorithm>
#include <set>

#include "game/net/ApiRoutes.h"

namespace server {
namespace {

namespace key = game::api::key;
namespace err = game::api::err;
using Out = game::Result<BattleResult, ApiError>;
using Value = nlohmann::json::value_t;

ApiError implausible(std::string what) {
    return {err::implausibleReport, "implausible report: " + what};
}

// The decimal keys of a JSON object as ids, each known to `exists`.
template <typename Exists>
std::optional<std::vector<int>> knownKeys(const nlohmann::json& object, Exists exists) {
    std::vector<int> ids;
    for (const auto& [name, value] : object.items()) {
        auto id = parseInteger(name);
        // The range test comes before the casts, so exists never sees a truncated id. One bad key
        // rejects the whole object.
        if (!id || *id <= 0 || *id > 1'000'000 || !exists(static_cast<int>(*id))) return std::nullopt;
        ids.push_back(static_cast<int>(*id));
    }
    return ids;
}

}  // namespace

game::Result<BattleResult, ApiError> readBattleReport(const Fields& fields, const Economy& e) {
    const auto& limits = e.battle;
    BattleResult r;
    auto mapId = fields.integer(key::mapId, 0, 1'000'000);
    auto heroId = fields.integer(key::heroId, 0, 1'000'000);
    auto heroLv = fields.integer(key::heroLv, 0, 1'000'000);
    // The wide range admits negative numbers, which the limits below then refuse as implausible.
    auto liveTime = fields.integer(key::liveTime, INT32_MIN, INT32_MAX);
    auto money = fields.integer(key::money, INT32_MIN, INT32_MAX);
    auto killNum = fields.integer(key::killNum, INT32_MIN, INT32_MAX);
    auto skillSum = fields.integer(key::skillSum, INT32_MIN, INT32_MAX);
    auto partners = fields.json(key::partnerList, Value::array);
    auto wisps = fields.json(key::wispDic, Value::object);
    auto passives = fields.json(key::passDic, Value::object);
    auto props = fields.json(key::propDic, Value::object);
    // Reports the first error in this order; past the loop, value() can be called on each of these
    // fields.
    for (const ApiError* error : {mapId ? nullptr : &mapId.error(), heroId ? nullptr : &heroId.error(),
                                  heroLv ? nullptr : &heroLv.error(), liveTime ? nullptr : &liveTime.error(),
                                  money ? nullptr : &money.error(), killNum ? nullptr : &killNum.error(),
                                  skillSum ? nullptr : &skillSum.error(),
                                  partners ? nullptr : &partners.error(), wisps ? nullptr : &wisps.error(),
                                  passives ? nullptr : &passives.error(), props ? nullptr : &props.error()}) {
        if (error != nullptr) return Out::failure(*error);
    }
    const auto boss = fields.text(key::isKillBoss);
    if (!boss || (*boss != "0" && *boss != "1")) {
        return Out::failure({err::malformed, "field \"isKillBoss\" is not 0 or 1", 400});
    }

    // battleId may be left out, but when present it must be a valid number from 1.
    if (fields.text(key::battleId)) {
        auto battleId = fields.integer(key::battleId, 1, INT64_MAX);
        if (!battleId) return Out::failure(battleId.error());
        r.battleId = battleId.value();
    }

    r.mapId = static_cast<int>(mapId.value());
    r.heroId = static_cast<int>(heroId.value());
    r.heroLv = static_cast<int>(heroLv.value());
    r.liveTime = liveTime.value();
    r.money = money.value();
    r.killNum = killNum.value();
    r.isKillBoss = *boss == "1";
    // Must come before e.waves.at, which looks the map up.
    if (!e.mapIds.contains(r.mapId)) return Out::failure(implausible("unknown map"));
    if (e.hero(r.heroId) == nullptr) return Out::failure(implausible("unknown hero"));
    // Bounds the index used below: dropGoldBy and monstersBy need an entry for every second from 0
    // to maxLiveTime.
    if (r.liveTime < 0 || r.liveTime > limits.maxLiveTime) return Out::failure(implausible("live time"));
    if (r.heroLv < 1 || r.heroLv > limits.maxHeroLv) return Out::failure(implausible("hero level"));
    const WaveLimits& waves = e.waves.at(r.mapId);
    const auto second = static_cast<size_t>(r.liveTime);
    // A map without bossSecond allows no boss kill. With bossSecond 600, a kill at 599 is refused
    // and one at 600 passes.
    if (r.isKillBoss && (!waves.bossSecond || r.liveTime < *waves.bossSecond)) {
        return Out::failure(implausible("the boss was killed before the waves bring it"));
    }
    // Multiplying before dividing keeps the percentage from being cut off early. With allowance
    // 50, 2 gold per second, 100 seconds, 300 dropped by then and 150 percent, the cap is 50 + 200
    // + 450 = 700.
    const int64_t goldCap = limits.goldAllowance + limits.goldPerSecond * r.liveTime +
                            waves.dropGoldBy[second] * limits.killGoldPercent / 100;
    if (r.money < 0 || r.money > goldCap)
        return Out::failure(implausible("more gold than the waves can give"));
    if (r.killNum < 0 || r.killNum > limits.killAllowance + waves.monstersBy[second]) {
        return Out::failure(implausible("more kills than the waves bring"));
    }
    // The 1 allows a single use even at live time 0. The sum is checked but not carried into the
    // result.
    if (skillSum.value() < 0 || skillSum.value() > 1 + limits.maxSkillPerSecond * r.liveTime) {
        return Out::failure(implausible("skill uses"));
    }

    std::set<int> partnerIds;
    for (const auto& p : partners.value()) {
        // Anything but an integer becomes 0 and fails the id test. The player's own hero and
        // repeated partners are refused too.
        const int64_t id = p.is_number_integer() ? p.get<int64_t>() : 0;
        if (id <= 0 || id > 1'000'000 || e.hero(static_cast<int>(id)) == nullptr || id == r.heroId ||
            !partnerIds.insert(static_cast<int>(id)).second) {
            return Out::failure(implausible("partners"));
        }
    }
    r.partners.assign(partnerIds.begin(), partnerIds.end());

    // Only the keys of weapons and passives count; their values are not looked at.
    auto abilities = knownKeys(wisps.value(), [&](int id) { return e.abilityExists(id); });
    auto passiveIds = knownKeys(passives.value(), [&](int id) { return e.passiveIds.contains(id); });
    auto propIds = knownKeys(props.value(), [&](int id) { return e.propIds.contains(id); });
    if (!abilities) return Out::failure(implausible("weapons"));
    if (!passiveIds) return Out::failure(implausible("passives"));
    if (!propIds) return Out::failure(implausible("pickups"));
    r.abilityIds = std::move(*abilities);
    r.passiveIds = std::move(*passiveIds);
    for (int id : *propIds) {
        const auto& count = props.value()[std::to_string(id)];
        // The type test must come first, because get throws on a value that is not a number.
        if (!count.is_number_integer() || count.get<int64_t>() < 0 || count.get<int64_t>() > 1'000'000) {
            return Out::failure(implausible("pickup counts"));
        }
        // A count of 0 is valid, but the pickup is left out of the result.
        if (count.get<int64_t>() > 0) r.propIds.push_back(id);
    }
    return r;
}

}  // namespace server
