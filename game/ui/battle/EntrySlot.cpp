/*
 * Fills one entry slot from a weapon or passive record, with the entry's type deciding both the
 * table and the icon path.
 */
#include "game/ui/battle/EntrySlot.h"

#include "engine/core/Log.h"
#include "game/data/Record.h"
#include "game/tables/DbManager.h"
#include "game/ui/battle/PanelParts.h"

namespace game {
namespace {

bool isWeapon(int type) {
    return type == 1 || type == 3;
}

// The level text comes from a column named after the level, such as "lv3" for level 3; a value
// that is not text leaves the line empty.
template <typename Record>
void fillFrom(engine::Entity& slot, const Record& record, int lv) {
    setTextAt(slot, "abilityName", record.name);
    const FieldValue text = record.GetValue("lv" + std::to_string(lv));
    const std::string* words = asText(text);
    setTextAt(slot, "abilityText", words != nullptr ? *words : std::string());
}

}  // namespace

// Id 12 gives a path ending in "ability12" for type 1 or 3 and in "abilities12" for other types.
std::string entryIcon(int id, int type) {
    return (isWeapon(type) ? "Sprite2D/Ability_Spr/smallSpr/ability"
                           : "Sprite2D/Ability_Spr/smallSpr/abilities") +
           std::to_string(id);
}

void fillEntrySlot(engine::Entity& slot, const ListItemData& item) {
    const DbManager& db = DbManager::Instance();
    setSpriteAt(slot, "abilityImage", entryIcon(item.id, item.type));
    setTextAt(slot, "abilityLv", "等级:" + std::to_string(item.lv));
    if (isWeapon(item.type)) {
        if (const AbilityClass* record = db.getAbilityDataById(item.id))
            return fillFrom(slot, *record, item.lv);
    } else if (const PassiveClass* record = db.getPassiveDataById(item.id)) {
        return fillFrom(slot, *record, item.lv);
    }
    // Reached only when the lookup found nothing, since both branches return on success. The icon
    // and level set above stay.
    engine::Log::error("选项没有记录 id == {} type == {}", item.id, item.type);
    setTextAt(slot, "abilityName", "#" + std::to_string(item.id));
    setTextAt(slot, "abilityText", std::string());
}

}  // namespace game
