#pragma once

#include <vector>

#include "game/account/ReplyRecords.h"
#include "game/data/AbilityDataClass.h"
#include "game/frame/Singleton.h"

namespace game {

// The bonuses of the talents bought in the menus, from the levels the battle-start reply sends.
class TalentManager : public Singleton<TalentManager> {
public:
    AbilityDataClass abilitySysData;
    std::vector<talentNet> talentList;  // the last list given to init

    // Each talent's level times its record's step replaces the property of its kind, so of two
    // talents of one kind the later wins. Unknown ids are skipped.
    void init(const std::vector<talentNet>& list);
    void clearData();
};

}  // namespace game
