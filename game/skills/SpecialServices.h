#pragma once

#include <map>
#include <set>
#include <string>
#include <string_view>

#include "game/frame/Singleton.h"

namespace game {

class SpecialBattle;

// The special attacks' shared state: the installed battle, the faults already told, so that a broken
// table row is logged once per battle and not on every firing, and how often each attack has fired.
class SpecialServices : public Singleton<SpecialServices> {
public:
    SpecialBattle* battle = nullptr;
    // Firings in this battle, by monster id, then special-skill id: the figures of a run's report.
    std::map<int, std::map<int, int>> firings;

    // Installs the battle (nullptr: none) and forgets the faults told in the one before; a new battle
    // starts its firings from none, while the ended one's stay readable.
    void install(SpecialBattle* newBattle);
    // Logs `message` the first time it is seen in this battle; true then.
    bool reportOnce(const std::string& message);
    void countFiring(int monsterId, int skillId) { ++firings[monsterId][skillId]; }

private:
    std::set<std::string, std::less<>> told_;
};

}  // namespace game
