#pragma once

#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/EntityRef.h"
#include "engine/core/Sequence.h"
#include "game/abilities/InsertionMap.h"
#include "game/data/Vector2Int.h"
#include "game/frame/Singleton.h"
#include "game/skills/PartnerBar.h"
#include "game/skills/PartnerBattle.h"

namespace game {

class Partner;

// The partners of one battle: five other heroes prepared hidden at the start, placed one by one near
// the hero from second 82 on and ringed by guards, joining when the hero touches them; only one of the
// joined is out at a time, the bar switches between them.
class PartnerManager : public Singleton<PartnerManager> {
public:
    static constexpr int maxPartnerNum = 5;
    static constexpr int kFirstPlacement = 82;  // then every kPlacementGap seconds
    static constexpr int kPlacementGap = 80;
    static constexpr int kGuardMonster = 18;
    static constexpr int kGuardCount = 20;

    PartnerManager();

    std::vector<int> cMonsterList;                    // not read
    std::vector<int> partnerBaseList;                 // hero ids that may appear as partners
    std::vector<int> basePartnerList;                 // this battle's candidates, drawn without repetition
    std::vector<int> partnerList;                     // hero ids of the joined partners, in joining order
    std::vector<Vector2Int> posList;                  // cell offsets around the hero where one may appear
    InsertionMap<int, engine::EntityRef> partnerDic;  // every prepared partner by hero id, in order made
    engine::EntityRef PartnerPool;                    // parent of every partner entity
    int curPartnerId = 0;                             // the partner that is out, 0 when none
    int skillLv = 1;                                  // the hero's skill level; not read
    int abilityLv = 1;                                // level of the hero's starting weapon last passed on
    bool isEvolution = false;                         // the hero's starting weapon evolved in this battle
    PartnerBar* partnerPanel = nullptr;               // the battle screen's partner bar registers itself here
    engine::EntityRef moveJoystic;                    // "Joystick2", once a partner has joined
    PartnerBattle* battle = nullptr;                  // the running battle, set by init

    // Battle start, after the hero is set up: resets the manager and makes "PartnerPool".
    void init(PartnerBattle& running);
    // Prepares the five partners, one every 0.2 s, as a timed sequence of the partner pool.
    void initFirst();
    // The battle clock's whole second: places the next waiting partner at 82, 162, ... seconds.
    void creatoPartner(int gameTime);
    void addFollowLPartner(int id);
    void setFalseFollowPartner();
    void selectPartner(int index);
    void showPartnerSkill();
    void upLvAbility(int lv);
    void evolutionAbility();
    void setSelect(int id) { curPartnerId = id; }
    void upLvSkill(int lv) { skillLv = lv; }
    void clearData();

    // The cell offsets for a ground shape (`newg`): strips along their axis, the single arena its one
    // cell, any other the eight neighbours.
    static std::vector<Vector2Int> offsetsFor(int newg);
    // The cells a partner may be placed in now: the offsets around the hero's cell, less one
    // occurrence of each waiting partner's cell (an unplaced partner counts as (0, 0)).
    std::vector<Vector2Int> candidateCells(Vector2Int heroCell) const;
    // The partner component of hero id `id`, or nullptr.
    Partner* partnerOf(int id) const;
    // Tells a content fault once per battle; the partner concerned is left out.
    void reportOnce(std::string_view what);

private:
    engine::Task<> prepareSequence();
    void prepare(int id);
    std::set<std::string, std::less<>> told_;
};

}  // namespace game
