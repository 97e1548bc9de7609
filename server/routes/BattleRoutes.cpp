#include "game/net/ApiRoutes.h"
#include "server/economy/Achievements.h"
#include "server/economy/BattleReport.h"
#include "server/routes/Handlers.h"

namespace server {
namespace {

namespace key = game::api::key;
namespace err = game::api::err;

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

}  // namespace

Outcome startBattle(Call& call) {
    const int64_t battleId = call.tx.openBattle(call.uid, call.now);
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
    if (!started || (started->ended && !battle.battleId))
        return refuse(err::noOpenBattle, "no battle is open");
    if (started->ended) return refuse(err::battleAlreadyEnded, "this battle's report was counted already");
    // Judged on the battle's own time, however late the report comes: the player started nothing else
    // before it ended, so it ended by the account's next start.
    const int64_t until = started->nextStartedAt.value_or(call.now);
    if (battle.liveTime > until - started->startedAt + call.economy.battle.clockSlackSeconds) {
        return refuse(err::implausibleReport, "implausible report: longer than the battle's time");
    }
    call.tx.endBattle(started->id, call.now);

    if (battle.money > 0)
        call.tx.addGold(call.uid, {battle.money, GoldReason::Battle, started->id, call.now});
    call.tx.addKills(call.uid, battle.killNum);
    for (int id : battle.abilityIds)
        call.tx.addOwned(call.uid, OwnedKind::CollectedAbility, id);
    for (int id : battle.passiveIds)
        call.tx.addOwned(call.uid, OwnedKind::CollectedPassive, id);
    for (int id : battle.propIds)
        call.tx.addOwned(call.uid, OwnedKind::CollectedProp, id);
    if (battle.isKillBoss) {
        if (auto next = call.economy.nextMap(battle.mapId)) call.tx.addOwned(call.uid, OwnedKind::Map, *next);
    }
    const auto account = *call.tx.account(call.uid);
    for (const auto* rule : achievementsMet(call.economy, battle, account.totalKills))
        grant(call, *rule);
    return nlohmann::json{{key::money, call.tx.account(call.uid)->gold}};
}

}  // namespace server
