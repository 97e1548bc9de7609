// The level-up offer: one roll, every entry whose luck reaches it is eligible, up to four drawn.
#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/abilities/AbilityManager.h"
#include "game/abilities/RandomValues.h"
#include "game/tables/DbManager.h"

namespace game {

namespace {

// Shows the level a pick would lead to, capped at lvmax: with lvmax 5, an owned level 4 shows 5
// and an owned level 5 also shows 5. An unowned entry shows 1. Without a record the kind is 0,
// which matches no case in switchAbility.
template <typename Record>
ListItemData offerEntry(int pos, int id, const Record* record, const InsertionMap<int, int>& owned) {
    int level = 1;
    if (const int* ownedLv = owned.find(id)) {
        engine::Log::info("abilityLv == {}", *ownedLv);
        level = *ownedLv + 1;
    }
    if (!record) {
        engine::Log::error("offer id {} has no record", id);
        return {pos, id, 0, level};
    }
    return {pos, id, record->kind, std::min(level, record->lvmax)};
}

}  // namespace

LuckTable AbilityManager::eligibleAt(int roll) const {
    LuckTable eligible;
    for (const auto& [key, value] : baseAbilityLuckDic) {
        engine::Log::info("item id aaa== {} {} {}", key.id, key.type, value.luck);
        // The comparison is inclusive: at roll 60, luck 60 qualifies and 59 does not. Luck of 100
        // or more qualifies at every roll.
        if (value.luck >= roll) eligible.set(key, value);
    }
    return eligible;
}

void AbilityManager::selectRandomAbility() {
    showedAbilicty.clear();
    engine::Random& random = engine::World::current().random;
    // The upper bound is exclusive, giving 1 to 100. The roll is kept because updateForward later
    // compares luck with it.
    curRandNum = random.range(1, 101);
    engine::Log::info("curRandNum == {}", curRandNum);
    const LuckTable drawn = RandomValues(eligibleAt(curRandNum), abiRandNum, random);
    for (const auto& [key, value] : drawn) {
        // Evolutions share the weapon list because both are looked up in abilityDB.
        if (key.type == 1 || key.type == 3) {
            abilityOrder.push_back(key.id);
        } else if (key.type == 2) {
            passiveOrder.push_back(key.id);
        } else {
            continue;
        }
        // Remembered so that updateForward can lower the luck of what was drawn but not picked.
        showedAbilicty.set(key, value);
    }
    engine::Log::info("abilityOrder count =={}", abilityOrder.size());
    engine::Log::info("passiveOrder count =={}", passiveOrder.size());
}

void AbilityManager::display() {
    listData.clear();
    // selectRandomAbility only appends to the two order lists, so they must be emptied before each
    // draw.
    abilityOrder.clear();
    passiveOrder.clear();
    selectRandomAbility();
    const DbManager& db = DbManager::Instance();
    // Runs on across both loops, weapons first, so pos equals the entry's index in listData.
    int pos = 0;
    for (int id : abilityOrder) {
        engine::Log::info("abilityId == {}", id);
        listData.push_back(offerEntry(pos++, id, db.getAbilityDataById(id), abilityDic));
    }
    for (int id : passiveOrder) {
        engine::Log::info("passiveId == {}", id);
        listData.push_back(offerEntry(pos++, id, db.getPassiveDataById(id), passiveDic));
    }
    engine::Log::info("listData.count == {}", listData.size());
}

}  // namespace game
