#include "game/abilities/TalentManager.h"

#include "game/abilities/StatFields.h"
#include "game/tables/DbManager.h"

namespace game {
namespace {

// Talents set the kinds CD (8) to Percentage_ATK (14) and SUCKING (17) to SKILL_REDUCE (23).
bool grantsKind(int kind) {
    return (kind >= kindNumber(StatKind::CD) && kind <= kindNumber(StatKind::Percentage_ATK)) ||
           (kind >= kindNumber(StatKind::SUCKING) && kind <= kindNumber(StatKind::SKILL_REDUCE));
}

}  // namespace

void TalentManager::clearData() {
    // Every kind a talent can set, and the gold bonus (16) besides.
    for (int kind = kindNumber(StatKind::CD); kind <= kindNumber(StatKind::SKILL_REDUCE); ++kind) {
        if (kind != kindNumber(StatKind::HitNum)) setStat(abilitySysData, kind, 0.0);
    }
}

void TalentManager::init(const std::vector<talentNet>& list) {
    talentList = list;
    clearData();
    for (const talentNet& talent : list) {
        const TalentClass* record = DbManager::Instance().getTalentClassById(talent.id);
        if (!record || !grantsKind(record->lvkind)) continue;
        const StatField& field = *statField(record->lvkind);
        if (field.whole != nullptr) {
            abilitySysData.*field.whole =
                talent.level * static_cast<int>(record->lvnum);  // the step truncated first
        } else {
            abilitySysData.*field.fraction = talent.level * record->lvnum;
        }
    }
}

}  // namespace game
