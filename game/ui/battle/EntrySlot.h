#pragma once

#include <string>

#include "engine/core/Entity.h"
#include "game/abilities/ListItemData.h"

namespace game {

// The icon of a weapon (types 1 and 3) or of a passive (type 2, and the empty box's placeholder 4).
std::string entryIcon(int id, int type);

// Fills a slot of the choice panel or the box's detail from one entry: the record's name in
// "abilityName", its icon in "abilityImage", its level text ("lv" and the level) in "abilityText" and
// "等级:" with the level in "abilityLv". An entry without a record is logged and shown by its id.
void fillEntrySlot(engine::Entity& slot, const ListItemData& item);

}  // namespace game
