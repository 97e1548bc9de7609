// The owned passives' bonuses: each passive's whole value at its level, by its stat kind.
#include "engine/core/Log.h"
#include "game/abilities/AbilityManager.h"
#include "game/tables/DbManager.h"

namespace game {

namespace {

double* passiveProperty(AbilityDataClass& data, int kind) {
    switch (kind) {
        case 8:
            return &data.CD;
        case 9:
            return &data.DEF;
        case 10:
            return &data.restore_HP;
        case 11:
            return &data.maximum_HP;
        case 12:
            return &data.maximum_speed;
        case 13:
            return &data.experience_speed;
        case 14:
            return &data.percentage_ATK;
        default:
            return nullptr;
    }
}

}  // namespace

void AbilityManager::dealPassiveData() {
    for (int kind = 8; kind <= 14; ++kind)
        *passiveProperty(abilitySysData, kind) = 0.0;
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
        if (double* property = passiveProperty(abilitySysData, record->lvkind)) *property = *value;
    }
    if (!battle) return;
    engine::Log::info("player -==== {}", battle->heroCurHp());
    battle->updateSpeed();
    battle->updateMaxHp();
}

}  // namespace game
