#pragma once

#include "engine/core/Component.h"
#include "engine/core/EntityRef.h"
#include "game/data/Vector2Int.h"

namespace game {

// One ground tile. While the hero stands on it and the hero's cell is another, it asks the grid for
// its neighbours and becomes the hero's cell.
class SingleMap : public engine::Component {
public:
    Vector2Int mapVector2Int;
    engine::EntityRef character;
    int baseId = 0;  // which tile template, 1 to the map's count, it was made from

    void setMapVecter2D(Vector2Int cell) { mapVector2Int = cell; }
    Vector2Int getMapVecter2D() const { return mapVector2Int; }
    void setCharacter(engine::EntityRef t) { character = t; }
    engine::EntityRef getCharacter() const { return character; }

    void onTriggerEnter(engine::Entity& other) override { followHero(other); }
    void onTriggerStay(engine::Entity& other) override { followHero(other); }

private:
    void followHero(engine::Entity& other);
};

}  // namespace game
