// The treasure box: one to three entries, the first an evolution when one is ready, each applied
// before the next is chosen.
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/abilities/AbilityManager.h"
#include "game/tables/DbManager.h"

namespace game {

namespace {

// Returned when even a fresh offer is empty; nothing is applied for it.
constexpr ListItemData kEmptyBox{0, 10, 4, 1};

}  // namespace

// Rolls run from 0 to 99, so one entry has 80 chances in 100, two have 15 and three have 5.
int AbilityManager::treasureBoxSize(int roll) {
    if (roll <= 79) return 1;
    if (roll <= 94) return 2;
    return 3;
}

std::vector<ListItemData> AbilityManager::treasureBox() {
    const int size = treasureBoxSize(engine::World::current().random.range(0, 100));
    std::vector<ListItemData> list;
    list.reserve(size);
    list.push_back(upLvSupOne());
    // Each step has already applied its entry when it returns, so the next one chooses from the
    // levels as they then stand.
    while (static_cast<int>(list.size()) < size)
        list.push_back(upLvHadOne());
    for (const ListItemData& item : list) {
        engine::Log::info("list[i] id== {}", item.id);
        engine::Log::info("list[i] type== {}", item.type);
        engine::Log::info("list[i] lv== {}", item.lv);
    }
    return list;
}

// Makes the entry the whole offer, so that index 0 is the one switchAbility takes. Any offer held
// before is lost.
void AbilityManager::applySingle(const ListItemData& entry) {
    listData.clear();
    abilityOrder.clear();
    passiveOrder.clear();
    listData.push_back(entry);
    switchAbility(0);
}

ListItemData AbilityManager::upLvSupOne() {
    const DbManager& db = DbManager::Instance();
    for (const auto& [id, level] : abilityDic) {
        const AbilityClass* record = db.getAbilityDataById(id);
        // An uppen of 0 means that there is nothing to evolve into. The first weapon in
        // abilityDic's order that stands exactly at its top level wins.
        if (!record || record->uppen == 0 || level != record->lvmax) continue;
        const ListItemData entry{0, record->uppen, 3, 1};
        engine::Log::info("curData.uppen   111 == {}", record->uppen);
        applySingle(entry);
        // Leaves the loop at once, since applying the entry may change the abilityDic being
        // walked.
        return entry;
    }
    return upLvHadOne();
}

ListItemData AbilityManager::upLvHadOne() {
    const DbManager& db = DbManager::Instance();
    std::vector<ListItemData> candidates;
    for (const auto& [id, level] : abilityDic) {
        const AbilityClass* record = db.getAbilityDataById(id);
        if (record && level < record->lvmax) candidates.push_back({0, id, 1, level});
    }
    for (const auto& [id, level] : passiveDic) {
        const PassiveClass* record = db.getPassiveDataById(id);
        if (record && level < record->lvmax) candidates.push_back({0, id, 2, level});
    }
    if (candidates.empty()) {
        engine::Log::info("upLvHadOne === ???????");
        // Everything owned is at its top level or has no record, so the box falls back to an
        // ordinary offer.
        return upLvOne();
    }
    engine::Log::info("upLvHadOne === ");
    ListItemData chosen =
        candidates[engine::World::current().random.range(0, static_cast<int>(candidates.size()))];
    applySingle(chosen);
    // The entry was applied with the level held before; the returned copy shows the level reached,
    // for example 4 after 3.
    chosen.lv += 1;
    return chosen;
}

ListItemData AbilityManager::upLvOne() {
    display();
    if (listData.empty()) return kEmptyBox;
    const int k = engine::World::current().random.range(0, static_cast<int>(listData.size()));
    // Copied first, because switchAbility may change listData.
    const ListItemData chosen = listData[k];
    switchAbility(k);
    return chosen;
}

}  // namespace game
