/*
 * Turns a skill record into working numbers, one level at a time. Level 1 overwrites the numbers,
 * and each later level adds its pairs through applySkillUpgrade. The result is a running sum, so
 * applying a level twice counts it twice; SkillManager::upLv prevents that by comparing levels
 * first.
 */
#include "game/skills/SkillLevel.h"

#include "engine/core/Log.h"
#include "game/data/CommaList.h"
#include "game/data/LevelStep.h"

namespace game {

namespace {

void applyFirstLevel(SkillDataStruct& data, const SkillClass& record) {
    auto atk = parseDecimalList(record.atk);
    // Anything but exactly two numbers leaves both attack values alone, while the rest of the
    // record is still applied.
    if (atk && atk.value().size() == 2) {
        data.minAtk = static_cast<float>(atk.value()[0]);
        data.maxAtk = static_cast<float>(atk.value()[1]);
    } else {
        engine::Log::error("skillDB id {} atk == {}: 应为两个逗号分隔的数", record.id, record.atk);
    }
    data.hurtand = static_cast<float>(record.hurtand);
    data.twohurt = static_cast<float>(record.twohurt);
    data.ending = static_cast<float>(record.ending);
    data.hou = static_cast<float>(record.hou);
    data.flay = static_cast<float>(record.flay);
    data.abandon = record.abandon;
    data.weapons_num = record.amount;
    data.exAtk = 0.f;
    data.weapon_range = 1.f;
}

}  // namespace

void applySkillUpgrade(SkillDataStruct& data, int kind, float value) {
    switch (kind) {
        case 1:
            data.exAtk += value;
            break;
        case 2:
            data.hurtand -= value;
            break;
        case 3:
            data.ending += value;
            break;
        case 4:
            data.hou += value;
            break;
        case 5:
            // The cast drops the fraction, so a value of 1.5 adds one.
            data.weapons_num += static_cast<int>(value);
            break;
        case 6:
            // Percentages add up and do not compound: two upgrades of 20 take the range from 1 to
            // 1.4.
            data.weapon_range += value / 100.f;
            break;
        case 7:
            data.twohurt += value / 100.f;
            break;
        default:
            break;
    }
}

void applySkillLevel(SkillDataStruct& data, const SkillClass& record, int lv) {
    data.skillLV = lv;
    // The contacts tell the continuous skills apart by the data's own id.
    data.skillId = record.id;
    // Level and id are already recorded at this point, so a level past lvmax counts as reached
    // although the numbers stay as they are.
    if (lv > record.lvmax || lv < 1) return;
    if (lv == 1) {
        applyFirstLevel(data, record);
        return;
    }
    auto step = readLevelStep(record, lv);
    if (!step) {
        engine::Log::error("skillDB id {} {}: {}", record.id, step.error().key, step.error().problem);
        return;
    }
    const LevelStep& pairs = step.value();
    for (size_t i = 0; i < pairs.kinds.size(); ++i)
        applySkillUpgrade(data, pairs.kinds[i], static_cast<float>(pairs.nums[i]));
}

}  // namespace game
