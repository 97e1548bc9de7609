#pragma once

#include <set>
#include <string>
#include <string_view>

#include "game/frame/Singleton.h"

namespace game {

class SpecialBattle;

// The special attacks' shared state: the installed battle and the faults already told, so that a
// broken table row is logged once per battle and not on every firing.
class SpecialServices : public Singleton<SpecialServices> {
public:
    SpecialBattle* battle = nullptr;

    // Installs the battle (nullptr: none) and forgets the faults told in the one before.
    void install(SpecialBattle* newBattle);
    // Logs `message` the first time it is seen in this battle; true then.
    bool reportOnce(const std::string& message);

private:
    std::set<std::string, std::less<>> told_;
};

}  // namespace game
