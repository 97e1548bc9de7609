#pragma once

#include <string>
#include <vector>

#include "game/data/DataError.h"
#include "game/data/Record.h"
#include "game/data/Result.h"

namespace game {

// The pairs a weapon or skill applies on reaching a level: kinds[i] (an Ability_type number) goes
// with nums[i].
struct LevelStep {
    std::vector<int> kinds;
    std::vector<double> nums;
};

// Reads "lvkind" + level and "lvnum" + level of one record; both must be comma lists of equal length.
Result<LevelStep, FieldError> parseLevelStep(int level, const FieldValue& lvkind, const FieldValue& lvnum);

template <typename T>
Result<LevelStep, FieldError> readLevelStep(const T& record, int level) {
    const std::string n = std::to_string(level);
    return parseLevelStep(level, record.GetValue("lvkind" + n), record.GetValue("lvnum" + n));
}

}  // namespace game
