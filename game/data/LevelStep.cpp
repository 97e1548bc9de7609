/*
 * Turns the two comma lists of one level into paired kinds and numbers. Presence is checked first,
 * then each list is parsed, then the lengths are compared, so the first failure decides which key
 * the error names.
 */
#include "game/data/LevelStep.h"

#include "game/data/CommaList.h"

namespace game {

Result<LevelStep, FieldError> parseLevelStep(int level, const FieldValue& lvkind, const FieldValue& lvnum) {
    using Out = Result<LevelStep, FieldError>;
    const std::string kindKey = "lvkind" + std::to_string(level);
    const std::string numKey = "lvnum" + std::to_string(level);
    const std::string* kindText = asText(lvkind);
    const std::string* numText = asText(lvnum);
    // asText gives nullptr for a property the record lacks and also for one stored as a number.
    if (!kindText) return Out::failure({kindKey, "没有这一级的等级步进"});
    if (!numText) return Out::failure({numKey, "没有这一级的等级步进"});

    auto kinds = parseIntList(*kindText);
    if (!kinds) return Out::failure({kindKey, kinds.error()});
    auto nums = parseDecimalList(*numText);
    if (!nums) return Out::failure({numKey, nums.error()});
    // Kinds "3,5" with nums "0.1" have 2 and 1 items, and the error goes to the lvnum key.
    if (kinds.value().size() != nums.value().size()) {
        return Out::failure({numKey, "项数 " + std::to_string(nums.value().size()) + " 与 " + kindKey +
                                         " 的项数 " + std::to_string(kinds.value().size()) + " 不同"});
    }
    return LevelStep{std::move(kinds).value(), std::move(nums).value()};
}

}  // namespace game
