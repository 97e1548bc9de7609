#pragma once

#include <map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/EntityRef.h"
#include "engine/core/Math.h"
#include "game/data/MapClass.h"
#include "game/data/Vector2Int.h"

namespace engine {
struct EntityDef;
}

namespace game {

// The endless ground: square tiles of 100 units made around the hero as it walks, in the shape the
// map asks for (open, horizontal strip, vertical strip, one tile). Tiles are made once and kept; the
// breakables on them come back when the hero is three tiles away.
class GenerateMap : public engine::Component {
public:
    static constexpr float kTileSize = 100.f;
    // Ground shapes (the map record's newg).
    static constexpr int kOpen = 1;
    static constexpr int kHorizontal = 2;
    static constexpr int kVertical = 3;

    engine::EntityRef grid;
    engine::EntityRef character;
    std::vector<const engine::EntityDef*> mapPrePool;  // index n - 1 holds tile n
    std::map<Vector2Int, engine::EntityRef> mapDic;
    MapClass curMapData;

    void init();
    // The same for a given map record; init passes the battle's.
    void init(const MapClass& map);
    void createNewMap(Vector2Int cell);
    void createOneMap(Vector2Int cell);
    void createUpOneMap(Vector2Int cell);
    void createDownOneMap(Vector2Int cell);
    void resumeCanDesGoods(Vector2Int cell);

    // The tile entity at a cell, or nullptr.
    engine::Entity* tileAt(Vector2Int cell) const;
    // The cell whose square holds a world point.
    static Vector2Int cellOf(engine::Vec3 at);

private:
    void makeTile(Vector2Int cell, int baseId);
    int baseIdAt(Vector2Int cell) const;
    void ensure(Vector2Int cell);
};

}  // namespace game
