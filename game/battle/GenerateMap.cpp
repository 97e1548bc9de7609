/*
 * Loads a map's numbered tile templates, then fills in the missing neighbours of a given cell and
 * wakes those already there. mapDic, from cell to tile entity, is the shared state: makeTile fills
 * it and tileAt reads it. Open and horizontal ground draw tiles at random, while a vertical strip
 * continues the numbering from the adjoining tile. init must run before createNewMap, because it
 * supplies the templates, the shape and the tile at (0, 0).
 */
#include "game/battle/GenerateMap.h"

#include <cmath>
#include <cstdlib>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/core/World.h"
#include "game/battle/SingleMap.h"
#include "game/battle/gameManager.h"

namespace game {

namespace {
constexpr int kGoodsRing = 3;
}

void GenerateMap::init() {
    if (gameManager::Instance != nullptr) init(gameManager::Instance->curMapDB);
}

void GenerateMap::init(const MapClass& map) {
    curMapData = map;
    mapPrePool.clear();
    mapDic.clear();
    for (int n = 1; n <= curMapData.mmap; ++n) {
        std::string path = "Prefabs/Map/G" + std::to_string(curMapData.id) + "/Grid" + std::to_string(n);
        const engine::EntityDef* tile = engine::Templates::load(path);
        if (tile == nullptr) engine::Log::error("GenerateMap tile missing == {}", path);
        // A failed load is stored as nullptr too, so that index n - 1 keeps matching tile n;
        // makeTile refuses such an entry.
        mapPrePool.push_back(tile);
    }
    // createNewMap makes only neighbours, so the centre needs its own tile first. A vertical strip
    // also numbers from it: with four tiles, the cell above gets 2 and the one below gets 4.
    makeTile({0, 0}, 1);
    createNewMap({0, 0});
}

engine::Entity* GenerateMap::tileAt(Vector2Int cell) const {
    auto it = mapDic.find(cell);
    return it == mapDic.end() ? nullptr : it->second.get();
}

Vector2Int GenerateMap::cellOf(engine::Vec3 at) {
    // Tiles are centred on multiples of their size, hence the added half: 49 gives cell 0 and 50
    // gives cell 1. floor is needed below zero, where -51 must give -1 and a plain cast would give
    // 0.
    auto cell = [](float v) { return static_cast<int>(std::floor(v / kTileSize + 0.5f)); };
    return {cell(at.x), cell(at.y)};
}

int GenerateMap::baseIdAt(Vector2Int cell) const {
    engine::Entity* tile = tileAt(cell);
    auto* single = tile != nullptr ? tile->getComponent<SingleMap>() : nullptr;
    // 0 means no known number; createUpOneMap then uses tile 1 and createDownOneMap the last one.
    return single != nullptr ? single->baseId : 0;
}

void GenerateMap::makeTile(Vector2Int cell, int baseId) {
    // A refused tile leaves no entry in mapDic, so a later createNewMap beside this cell tries
    // again.
    if (baseId < 1 || baseId > static_cast<int>(mapPrePool.size()) || mapPrePool[baseId - 1] == nullptr)
        return;
    engine::Entity* tile =
        engine::World::current().adopt(engine::buildEntity(*mapPrePool[baseId - 1]), &entity());
    tile->setActive(true);
    tile->setPosition({kTileSize * cell.x, kTileSize * cell.y, 0.f});
    if (auto* single = tile->getComponent<SingleMap>()) {
        single->setMapVecter2D(cell);
        single->setCharacter(character);
        single->baseId = baseId;
    }
    mapDic[cell] = tile->ref();
}

void GenerateMap::createOneMap(Vector2Int cell) {
    int a = engine::World::current().random.range(0, curMapData.mmap);
    makeTile(cell, a + 1);
}

void GenerateMap::createUpOneMap(Vector2Int cell) {
    int below = baseIdAt({cell.x, cell.y - 1});
    // Numbers rise going up and wrap from mmap to 1; createDownOneMap walks the same cycle
    // backwards, so the strip repeats in one order both ways.
    makeTile(cell, below < curMapData.mmap ? below + 1 : 1);
}

void GenerateMap::createDownOneMap(Vector2Int cell) {
    int above = baseIdAt({cell.x, cell.y + 1});
    makeTile(cell, above >= 2 ? above - 1 : curMapData.mmap);
}

void GenerateMap::ensure(Vector2Int cell) {
    if (engine::Entity* tile = tileAt(cell)) {
        tile->setActive(true);
    } else {
        createOneMap(cell);
    }
}

void GenerateMap::createNewMap(Vector2Int cell) {
    auto [x, y] = cell;
    switch (curMapData.newg) {
        case kOpen:
            for (Vector2Int n : {Vector2Int{x - 1, y + 1}, Vector2Int{x, y + 1}, Vector2Int{x + 1, y + 1},
                                 Vector2Int{x - 1, y}, Vector2Int{x + 1, y}, Vector2Int{x - 1, y - 1},
                                 Vector2Int{x, y - 1}, Vector2Int{x + 1, y - 1}}) {
                ensure(n);
            }
            break;
        case kHorizontal:
            ensure({x - 1, y});
            ensure({x + 1, y});
            break;
        case kVertical:
            // ensure would draw a random tile here and break the strip's sequence, so the lookup
            // is written out for each direction.
            if (engine::Entity* up = tileAt({x, y + 1})) {
                up->setActive(true);
            } else {
                createUpOneMap({x, y + 1});
            }
            if (engine::Entity* down = tileAt({x, y - 1})) {
                down->setActive(true);
            } else {
                createDownOneMap({x, y - 1});
            }
            break;
        default:
            break;
    }
    resumeCanDesGoods(cell);
}

void GenerateMap::resumeCanDesGoods(Vector2Int cell) {
    for (int i = -kGoodsRing; i <= kGoodsRing; ++i) {
        for (int j = -kGoodsRing; j <= kGoodsRing; ++j) {
            // Only the outline of the 7 by 7 square passes, 24 cells. Breakables closer to the
            // hero stay as they are.
            if (std::abs(i) != kGoodsRing && std::abs(j) != kGoodsRing) continue;
            engine::Entity* tile = tileAt({cell.x + i, cell.y + j});
            engine::Entity* goods = tile != nullptr ? tile->find("canDesMap") : nullptr;
            if (goods == nullptr) continue;
            for (const auto& good : goods->children())
                good->setActive(true);
        }
    }
}

}  // namespace game
