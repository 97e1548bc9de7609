#pragma once

#include "server/routes/Call.h"

namespace server {

// One function per route; each reads its fields from the call and answers its "data".
Outcome health(Call& call);
Outcome login(Call& call);
// The account login: a phone number and its password, or the development form.
Outcome accountLogin(OpenCall& call);
Outcome phoneLogin(OpenCall& call);
Outcome accountSendCode(OpenCall& call);
Outcome accountRegister(OpenCall& call);
Outcome accountResetPassword(OpenCall& call);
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
// A fresh session for the account: the login reply's members.
nlohmann::json issueSession(Call& call, int64_t uid);

}  // namespace server
