#pragma once

#include <map>
#include <vector>

#include "game/abilities/AbilityBattle.h"
#include "game/abilities/AbilityDetailData.h"
#include "game/abilities/InsertionMap.h"
#include "game/abilities/ListItemData.h"
#include "game/abilities/normalAbility.h"
#include "game/data/AbilityDataClass.h"
#include "game/frame/Singleton.h"

namespace game {

using LuckTable = InsertionMap<normalAbility, normalAbilityValue>;

// The build the player assembles in one battle: owned weapons and passives with their levels, the
// stats of every owned weapon, the passives' bonuses, and the luck table behind level-up offers and
// treasure boxes. Offers draw up to four candidates eligible at one roll of 1 to 100; every choice
// moves the luck of what was shown, owned or passed over.
class AbilityManager : public Singleton<AbilityManager> {
public:
    AbilityBattle* battle = nullptr;  // the running battle, set by initAbility
    std::vector<int> abilityOrder;    // weapon ids of the offer being built, in draw order
    std::vector<int> passiveOrder;
    InsertionMap<int, int> abilityDic;   // owned weapon id -> level
    InsertionMap<int, int> passiveDic;   // owned passive id -> level
    LuckTable baseAbilityLuckDic;        // every entry that may still be offered
    LuckTable showedAbilicty;            // the last draw's candidates, a hidden fourth included
    int curRandNum = 0;                  // the last offer's roll, 1 to 100
    std::vector<ListItemData> listData;  // the offer as shown
    AbilityDataClass abilitySysData;     // the owned passives' bonuses
    // Luck changes after a choice: every candidate and again every owned one, and the starting
    // weapon's luck; a candidate left below the roll; one that was drawn and not picked.
    int hadLuck = 10;
    int lessLuck = 15;
    int noChoose = -5;
    std::map<int, AbilityDetailData> abilityDataDic;  // owned weapon id -> stats
    std::vector<int> netBaseAbi;                      // weapons the account has unlocked
    std::vector<int> netBasePass;                     // passives the account has unlocked
    int upTimes = 0;                                  // level-ups gained and not yet resolved
    int abiRandNum = 4;                               // candidates drawn for one offer
    bool isAd = false;                                // the fourth choice is unlocked for this battle

    // Battle start against a battle: the running one through the battle's BattleLinks, a recorder in
    // tests.
    void initAbility(AbilityBattle& battle);

    void abilityUp();
    void showAbilityUpLay();
    void resetAbilityUpLay();
    void display();
    void selectRandomAbility();
    // The luck-table entries eligible at `roll`, in table order.
    LuckTable eligibleAt(int roll) const;
    void switchAbility(int sortId);
    void updateForward(int id, int type);

    std::vector<ListItemData> treasureBox();
    // Entries of a box for a roll of 0 to 99: 1 up to 79, 2 up to 94, else 3.
    static int treasureBoxSize(int roll);
    ListItemData upLvSupOne();
    ListItemData upLvHadOne();
    ListItemData upLvOne();

    void dealPassiveData();
    void initAbilitySysData();
    void initForward();
    void addNewAbilityChangeForward(int id, int type);
    bool isCanDealAbi(int id) const;
    bool isCanDealPass(int id) const;
    bool isInAbilityDic(int id) const { return abilityDic.contains(id); }
    bool isInPassiveDic(int id) const { return passiveDic.contains(id); }
    void deleteRandById(int id, int type);
    void deleteRandOtherAbility();
    void deleteRandOtherPassive();
    void setAdState(bool isWatched) { isAd = isWatched; }

    // Development runs: owns weapon `id` at `level` as level-ups would have made it, and an evolved
    // form as the evolution would (replacing its base when that is owned). Needs a running battle; an
    // id without a record or a level outside 1 to lvmax is refused (false, with the reason logged).
    bool grantWeapon(int id, int level);

private:
    void applyWeapon(int id);
    void applyPassive(int id);
    void applyEvolution(int id);
    void refreshPanel();
    // Sets listData to the one entry of a treasure-box step and applies it.
    void applySingle(const ListItemData& entry);
};

}  // namespace game
