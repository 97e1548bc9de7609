#pragma once

#include "server/routes/Call.h"

namespace server {

// One function per route; each reads its fields from the call and answers its "data".
Outcome health(Call& call);
Outcome login(Call& call);
Outcome accountLogin(Call& call);
Outcome role(Call& call);
Outcome buyRole(Call& call);
Outcome headImage(Call& call);
Outcome buyHeadImage(Call& call);
Outcome useHeadImage(Call& call);
Outcome map(Call& call);
Outcome achievement(Call& call);
Outcome collection(Call& call);
Outcome talent(Call& call);
Outcome buyTalent(Call& call);
Outcome resetTalent(Call& call);
Outcome setNickname(Call& call);
Outcome advertisement(Call& call);
Outcome moneyRankingList(Call& call);
Outcome mailList(Call& call);
Outcome getReward(Call& call);
Outcome getAllReward(Call& call);
Outcome delAllMail(Call& call);
Outcome startBattle(Call& call);
Outcome endBattle(Call& call);

// Shared by the reads and the purchases.
nlohmann::json roleRecord(const Economy& economy, int heroId, bool owned);
nlohmann::json talentLevels(Call& call);

}  // namespace server
