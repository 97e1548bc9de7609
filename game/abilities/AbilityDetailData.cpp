/*
 * Builds a weapon's current stats from its abilityDB record. upLv sends level 1 to applyBase,
 * which overwrites the stats, and a later level through readLevelStep to applyStep, which adjusts
 * them in place. Because later levels accumulate, a caller must apply each level once and in
 * ascending order.
 */
#include "game/abilities/AbilityDetailData.h"

#include "engine/core/Log.h"
#include "game/data/CommaList.h"
#include "game/data/LevelStep.h"
#include "game/tables/DbManager.h"

namespace game {

namespace {

// If atk does not parse to exactly two numbers, minAtk and maxAtk keep their previous values while
// the remaining stats are still set. curTime is left alone.
void applyBase(AbilityDetailData& d, const AbilityClass& record) {
    auto range = parseDecimalList(record.atk);
    if (!range || range.value().size() != 2) {
        engine::Log::error("abilityDB id {} atk == \"{}\": 应为 \"最小,最大\"", record.id, record.atk);
    } else {
        d.minAtk = static_cast<float>(range.value()[0]);
        d.maxAtk = static_cast<float>(range.value()[1]);
    }
    d.coolTime = static_cast<float>(record.cold);
    d.hurtand = static_cast<float>(record.hurtand);
    d.twohurt = static_cast<float>(record.twohurt);
    d.ending = static_cast<float>(record.ending);
    d.hou = static_cast<float>(record.hou);
    d.flay = static_cast<float>(record.flay);
    d.weapons_num = record.amount;
    d.hitNum = record.lockn;
    d.weapon_range = 1.f;
    d.exAtk = 0.f;
}

// Kinds 2 and 8 subtract because a shorter interval is the improvement. Kind 6 is a percentage: a
// value of 20 takes weapon_range from 1 to 1.2. Unlisted kinds change nothing.
void applyStep(AbilityDetailData& d, int kind, double value) {
    const float v = static_cast<float>(value);
    switch (kind) {
        case 1:
            engine::Log::info("exAtk 111== {}", d.exAtk);
            d.exAtk += v;
            engine::Log::info("exAtk 222== {}", d.exAtk);
            break;
        case 2:
            d.hurtand -= v;
            break;
        case 3:
            d.ending += v;
            break;
        case 4:
            d.hou += v;
            break;
        case 5:
            // The cast drops any fraction, so only whole weapons are added.
            d.weapons_num += static_cast<int>(value);
            break;
        case 6:
            d.weapon_range += v / 100.f;
            break;
        case 7:
            d.twohurt += v;
            break;
        case 8:
            d.coolTime -= v;
            break;
        case 15:
            d.hitNum += static_cast<int>(value);
            break;
        default:
            break;
    }
}

}  // namespace

void AbilityDetailData::upLv(int id, int lv) {
    abilityId = id;
    abilityLV = lv;
    engine::Log::info("升级 == upLv {}   {}", id, lv);
    const AbilityClass* record = DbManager::Instance().getAbilityDataById(id);
    // The id and level are already stored at this point, even when the stats stay unchanged.
    if (!record || lv > record->lvmax || lv < 1) return;
    if (lv == 1) {
        applyBase(*this, *record);
        return;
    }
    auto step = readLevelStep(*record, lv);
    if (!step) {
        engine::Log::error("abilityDB id {} {}: {}", id, step.error().key, step.error().problem);
        return;
    }
    const LevelStep& s = step.value();
    // kinds and nums are parallel: entry i of one belongs to entry i of the other.
    for (size_t i = 0; i < s.kinds.size(); ++i)
        applyStep(*this, s.kinds[i], s.nums[i]);
}

}  // namespace game
