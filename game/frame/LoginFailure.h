#pragma once

#include <string>

#include "game/net/ReplyOutcome.h"

namespace game {

// What the start-up dialog tells the player when the game-server login did not succeed: no network,
// no server answering, an answer that is not the game server's, or the server's refusal with its
// errCode, each followed by how to try again.
std::string loginFailureText(const ReplyOutcome& outcome, bool online);

}  // namespace game
