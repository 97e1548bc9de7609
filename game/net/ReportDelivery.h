#pragma once

#include "game/net/GameApi.h"

namespace game {

// Delivers end-of-battle reports so that none is lost: a report is kept on disk before it is posted
// and taken out only once the server has answered it, by counting it or by refusing it for good (a
// copy of a battle it counted already). One that found no server, or a login the server no longer
// knows (another login replaced it), stays for the next login.
namespace ReportDelivery {

// Keeps and posts the report for the stored player. `done` runs when the server answered: success
// with the new gold, or failure with the refusal's "data"; not at all while the report stays kept.
void send(const BattleReport& report, GameApi::Done<MoneyReply> done);

// Posts again every kept report of the stored player, each answered through `done` as above. Called
// once a login has stored a fresh token.
void resendPending(GameApi::Done<MoneyReply> done);

}  // namespace ReportDelivery
}  // namespace game
