#pragma once

#include "game/abilities/AbilityBattle.h"

namespace game {

class AbilityManager;

// The upgrade model's view of the running battle: the controller's hero, the battle statistics, the
// partner manager and the battle screen, looked up on every call so that a reloaded scene is seen.
class BattleLinks : public AbilityBattle {
public:
    const HeroClass& heroData() const override;
    float heroCurHp() const override;
    void AddAbility(int abilityId, int abilityLv) override;
    void updateAbilityS(int baseID, int upId) override;
    void updateSpeed() override;
    void updateMaxHp() override;
    void updateHp() override;
    void addNewAbi(int id, int type) override;
    void upLvAbi(int id, int type, int lv) override;
    void removeAbi(int id, int type) override;
    void upLvAbility(int level) override;
    bool isOfferShown() const override;
    void showOffer(const std::vector<ListItemData>& list) override;
    void updateAbilityPanel() override;
};

// The upgrade model's battle start against the running battle; without a hero it only logs.
void initAbility(AbilityManager& model);

}  // namespace game
