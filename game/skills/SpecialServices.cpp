/*
 * Switches the running battle in or out, and logs a given fault message once until the next
 * switch.
 */
#include "game/skills/SpecialServices.h"

#include "engine/core/Log.h"

namespace game {

void SpecialServices::install(SpecialBattle* newBattle) {
    battle = newBattle;
    told_.clear();
    if (newBattle != nullptr) firings.clear();
}

bool SpecialServices::reportOnce(const std::string& message) {
    // insert yields false for a message already in the set.
    if (!told_.insert(message).second) return false;
    engine::Log::error("{}", message);
    return true;
}

}  // namespace game
