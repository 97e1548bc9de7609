#pragma once

#include <set>
#include <string>
#include <string_view>
#include <tuple>

#include "game/frame/Singleton.h"

namespace game {

class SkillBattle;

// Kinds of broken skill set-up, each told once per skill id and detail.
enum class SkillFault { NoRecord, NoTemplate, NoComponent, MissingChild, NoHero };

// The skills' shared state: the installed battle and the faults already told.
class SkillServices : public Singleton<SkillServices> {
public:
    SkillBattle* battle = nullptr;

    // Installs the battle (nullptr: none) and forgets the faults told in the one before.
    void install(SkillBattle* newBattle);
    // True the first time this fault is seen for this skill id and detail; logs it then.
    bool report(int skillId, SkillFault fault, std::string_view detail = {});

private:
    std::set<std::tuple<int, SkillFault, std::string>, std::less<>> told_;
};

}  // namespace game
