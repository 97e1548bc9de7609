#pragma once

#include "game/data/SkillClass.h"
#include "game/skills/SkillDataStruct.h"

namespace game {

// The level arithmetic the hero's and the partners' skills share: records level `lv` of `record` on
// `data` and, up to the record's lvmax, applies it. Level 1 sets the record's values; levels 2 to 4
// add their own kind/value pairs to what is there, so levels must come in order for the sums to hold.
// A broken text in the record is logged and leaves the numbers it would have set untouched.
void applySkillLevel(SkillDataStruct& data, const SkillClass& record, int lv);

// One upgrade pair: kind 1 extra damage, 2 shorter hit interval, 3 longer duration, 4 knock-back,
// 5 amount, 6 range in percent, 7 critical chance in percent points; other kinds do nothing.
void applySkillUpgrade(SkillDataStruct& data, int kind, float value);

}  // namespace game
