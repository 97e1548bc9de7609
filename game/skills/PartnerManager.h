#pragma once

#include <vector>

#include "game/frame/Singleton.h"

namespace game {

class PartnerPanel;

// Stand-in until the partners are built: the battle calls these at the points where partners join the
// game, and no partner ever appears, joins or fires.
class PartnerManager : public Singleton<PartnerManager> {
public:
    std::vector<int> partnerList;  // hero ids of the partners that joined, in joining order
    int skillLv = 1;
    PartnerPanel* partnerPanel = nullptr;  // the battle screen's partner bar registers itself here

    void init();
    void initFirst();
    void creatoPartner(int gameTime);
    void showPartnerSkill();
    void upLvAbility(int lv);
    void evolutionAbility();
    void selectPartner(int index);
    void upLvSkill(int lv) { skillLv = lv; }
};

}  // namespace game
