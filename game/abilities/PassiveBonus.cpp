// The owned passives' bonuses: each passive's whole value at its level, by its stat kind.
#include "engine/core/Log.h"
#include "game/abilities/AbilityManager.h"
#include "game/abilities/StatFields.h"
#include "game/tables/DbManager.h"

namespace game {

namespace {

// Passives grant the kinds CD (8) to Percentage_ATK (14); any other kind stores nothing.
constexpr int kFirstKind = kindNumber(StatKind::CD);
constexpr int kLastKind = kindNumber(StatKind::Percentage_ATK);

}  // namespace

void AbilityManager::dealPassiveData() {
    for (int kind = kFirstKind; kind <= kLastKind; ++kind)
        setStat(abilitySysData, kind, 0.0);
    const DbManager& db = DbManager::Instance();
    for (const auto& [id, level] : passiveDic) {
        const PassiveClass* record = db.getPassiveDataById(id);
        if (!record) continue;
        const std::string key = "lvnum" + std::to_string(level);
        const std::optional<double> value = asNumber(record->GetValue(key));
        if (!value) {
            engine::Log::error("passiveDB id {} 没有 {}", id, key);
            continue;
        }
        if (record->lvkind >= kFirstKind && record->lvkind <= kLastKind)
            setStat(abilitySysData, record->lvkind, *value);
    }
    if (!battle) return;
    engine::Log::info("player -==== {}", battle->heroCurHp());
    battle->updateSpeed();
    battle->updateMaxHp();
}

}  // namespace game
