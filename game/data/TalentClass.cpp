/*
 * Reads talent rows and derives priceList from the price text, a step parseTable runs once the row
 * is filled.
 */
#include "game/data/TalentClass.h"

#include "game/data/CommaList.h"

namespace game {

std::span<const Field<TalentClass>> TalentClass::fields() {
    using R = TalentClass;
    static constexpr Field<R> kFields[] = {
        RECORD_FIELD(R, id),     RECORD_FIELD(R, name),  RECORD_FIELD(R, lvmax), RECORD_FIELD(R, effect),
        RECORD_FIELD(R, lvkind), RECORD_FIELD(R, lvnum), RECORD_FIELD(R, price),
    };
    return kFields;
}

std::optional<FieldError> TalentClass::updateData() {
    // "100,200" gives 100 for level 0 to 1 and 200 for level 1 to 2.
    return appendIntList("price", price, priceList, EmptyText::IsEmptyList);
}

}  // namespace game
