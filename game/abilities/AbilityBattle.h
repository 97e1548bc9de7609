#pragma once

#include <vector>

#include "game/abilities/ListItemData.h"
#include "game/data/HeroClass.h"

namespace game {

// What the upgrade model asks of the battle around it: the hero, the battle statistics, the partners
// and the battle screen. The battle's BattleLinks connects it to the running battle; tests put a recorder in.
class AbilityBattle {
public:
    virtual ~AbilityBattle() = default;

    // The hero.
    virtual const HeroClass& heroData() const = 0;
    virtual float heroCurHp() const = 0;
    virtual void AddAbility(int abilityId, int abilityLv) = 0;
    virtual void updateAbilityS(int baseID, int upId) = 0;
    virtual void updateSpeed() = 0;
    virtual void updateMaxHp() = 0;
    virtual void updateHp() = 0;

    // The battle statistics.
    virtual void addNewAbi(int id, int type) = 0;
    virtual void upLvAbi(int id, int type, int lv) = 0;
    virtual void removeAbi(int id, int type) = 0;

    // The partners: the hero's starting weapon reached `level`.
    virtual void upLvAbility(int level) = 0;

    // The battle screen: whether the choice panel "rewardPanel" is open, opening it with an offer, and
    // the top bar's owned-ability icons.
    virtual bool isOfferShown() const = 0;
    virtual void showOffer(const std::vector<ListItemData>& list) = 0;
    virtual void updateAbilityPanel() = 0;
};

}  // namespace game
