/*
 * Opens battles and turns their reports into rewards. startBattle stores the trials it took with
 * the battle, and endBattle later checks the reported hero and map against them. endBattle first
 * makes every check without writing, then marks the battle ended, books gold, kills and finds, and
 * last grants achievements, which depend on the new kill total.
 */
#include <algorithm>

#include "game/net/ApiRoutes.h"
#include "server/economy/Achievements.h"
#include "server/economy/BattleReport.h"
#include "server/routes/Handlers.h"

namespace server {
namespace {

namespace key = game::api::key;
namespace err = game::api::err;

// The achievement's own row is the guard: addOwned returns false when it is there already, so the
// gold and unlocks are given once however often the rule is met.
void grant(Call& call, const AchievementRule& rule) {
    if (!call.tx.addOwned(call.uid, OwnedKind::Achievement, rule.id)) return;  // reached before
    if (rule.gold > 0) call.tx.addGold(call.uid, {rule.gold, GoldReason::Achievement, rule.id, call.now});
    for (int id : rule.heroes)
        call.tx.addOwned(call.uid, OwnedKind::Hero, id);
    for (int id : rule.abilities)
        call.tx.addOwned(call.uid, OwnedKind::UnlockedAbility, id);
    for (int id : rule.passives)
        call.tx.addOwned(call.uid, OwnedKind::UnlockedPassive, id);
}

bool owns(Call& call, OwnedKind kind, int id) {
    const auto ids = call.tx.owned(call.uid, kind);
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

// Battles follow one another: however their reports arrive, the battles started since any moment
// cannot together have lasted longer than the time since then (and one slack for the clocks).
bool fitsTheWallClock(Call& call, const BattleRow& started, int64_t liveTime) {
    auto credits = call.tx.battleCredits(call.uid);
    // The battle being judged is added by hand, as endBattle records its time only after this
    // check.
    credits.push_back({started.startedAt, liveTime});
    std::sort(credits.begin(), credits.end(),
              [](const BattleCredit& a, const BattleCredit& b) { return a.startedAt > b.startedAt; });
    // Sums from the newest start backwards. With now 1000 and a slack of 10, battles started at
    // 900 (60 s) and 800 (140 s) pass: 60 is within 110, and 200 within 210. Had the older one
    // lasted 151 s, the sum of 211 would be refused.
    int64_t seconds = 0;
    for (const auto& c : credits) {
        seconds += c.seconds;
        if (seconds > call.now - c.startedAt + call.economy.battle.clockSlackSeconds) return false;
    }
    return true;
}

}  // namespace

Outcome startBattle(Call& call) {
    const bool heroTrial = call.tx.takeTrial(call.uid, Trial::Hero);
    const bool mapTrial = call.tx.takeTrial(call.uid, Trial::Map);
    // The trials are stored with this battle, so its report is judged by what was taken at its
    // start.
    const int64_t battleId = call.tx.openBattle(call.uid, call.now, heroTrial, mapTrial);
    return nlohmann::json{{key::abilityIds, call.tx.owned(call.uid, OwnedKind::UnlockedAbility)},
                          {key::passiveIds, call.tx.owned(call.uid, OwnedKind::UnlockedPassive)},
                          {key::talentList, talentLevels(call)},
                          {key::battleId, battleId}};
}

Outcome endBattle(Call& call) {
    auto report = readBattleReport(call.fields, call.economy);
    if (!report) return Outcome::failure(report.error());
    const BattleResult& battle = report.value();
    // A report that names no battle (an older client) ends the newest one, as when only one was kept.
    const auto started = call.tx.battle(call.uid, battle.battleId);
    // An ended battle gives two different errors: a report without an id finds nothing open, while
    // one that names the battle is told it was counted already.
    if (!started || (started->ended && !battle.battleId))
        return refuse(err::noOpenBattle, "no battle is open");
    if (started->ended) return refuse(err::battleAlreadyEnded, "this battle's report was counted already");
    // Judged on the battle's own time, however late the report comes: the player started nothing else
    // before it ended, so it ended by the account's next start.
    const int64_t until = started->nextStartedAt.value_or(call.now);
    // Started at 100, with the next start at 400 and a slack of 10, a battle may claim up to 310
    // seconds, even if the report arrives at 9000.
    if (battle.liveTime > until - started->startedAt + call.economy.battle.clockSlackSeconds) {
        return refuse(err::implausibleReport, "implausible report: longer than the battle's time");
    }
    if (!fitsTheWallClock(call, *started, battle.liveTime)) {
        return refuse(err::implausibleReport,
                      "implausible report: more battle time than has passed since the battles started");
    }
    // A trial stands in for ownership, here of the hero and below of the map.
    if (!started->heroTrial && !owns(call, OwnedKind::Hero, battle.heroId)) {
        return refuse(err::implausibleReport,
                      "implausible report: the hero is not owned and no trial was given");
    }
    if (!started->mapTrial && !owns(call, OwnedKind::Map, battle.mapId)) {
        return refuse(err::implausibleReport,
                      "implausible report: the map is not unlocked and no trial was given");
    }
    // From here on the report counts. Marking the battle ended is what makes a repeated report
    // stop at the checks above.
    call.tx.endBattle(started->id, call.now, battle.liveTime);

    if (battle.money > 0)
        call.tx.addGold(call.uid, {battle.money, GoldReason::Battle, started->id, call.now});
    call.tx.addKills(call.uid, battle.killNum);
    for (int id : battle.abilityIds)
        call.tx.addOwned(call.uid, OwnedKind::CollectedAbility, id);
    for (int id : battle.passiveIds)
        call.tx.addOwned(call.uid, OwnedKind::CollectedPassive, id);
    for (int id : battle.propIds)
        call.tx.addOwned(call.uid, OwnedKind::CollectedProp, id);
    // A beaten boss unlocks the following map; nextMap gives nothing when there is none.
    if (battle.isKillBoss) {
        if (auto next = call.economy.nextMap(battle.mapId)) call.tx.addOwned(call.uid, OwnedKind::Map, *next);
    }
    // Read after addKills, so that totalKills includes this battle when the achievements are
    // tested.
    const auto account = *call.tx.account(call.uid);
    for (const auto* rule : achievementsMet(call.economy, battle, account.totalKills))
        grant(call, *rule);
    // Read once more, since grant may have added gold after `account` was copied.
    return nlohmann::json{{key::money, call.tx.account(call.uid)->gold}};
}

}  // namespace server
