/*
 * Moves the hero's current cell to the tile being touched and has the parent's GenerateMap build
 * around it, once per change of cell.
 */
#include "game/battle/SingleMap.h"

#include "engine/core/Entity.h"
#include "game/battle/GenerateMap.h"
#include "game/battle/Player.h"

namespace game {

void SingleMap::followHero(engine::Entity& other) {
    if (!other.compareTag("character")) return;
    auto* hero = other.getComponent<Player>();
    if (hero == nullptr || hero->getMapVec() == mapVector2Int) return;
    engine::Entity* owner = entity().parent();
    if (auto* grid = owner != nullptr ? owner->getComponent<GenerateMap>() : nullptr)
        grid->createNewMap(mapVector2Int);
    // Storing the cell makes the check above stop the stay events that follow.
    hero->setMapVec(mapVector2Int);
}

}  // namespace game
