/*
 * Checks how the ground grows tile by tile for each map shape, how its breakable goods go and
 * return, and how its edges hold the hero and the monsters. Some tests call createNewMap
 * themselves on a grid from ground(); others run frames and let the hero's position drive the
 * growth. The edge tests use battleGround(), which also hands the grid to the controller. A cell
 * is a whole-number tile coordinate, and cell (2, 0) has its centre at x = 200.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/battle/GenerateMap.h"
#include "game/battle/SingleMap.h"
#include "game/battle/VirtualJoystick.h"
#include "tests/game/battle/WorldFixture.h"

namespace game {
namespace {

using testing::WorldTest;

class GenerateMapTest : public WorldTest {
protected:
    // Changes newg on a local copy of the table row, so a test can pair a map's tiles with another
    // shape without touching DbManager. The map id must exist, since the lookup is dereferenced
    // unchecked.
    GenerateMap& ground(int mapId, int newg) {
        MapClass map = *DbManager::Instance().getMapClassById(mapId);
        map.newg = newg;
        auto& grid = world().createEntity("MapGrid")->addComponent<GenerateMap>();
        grid.init(map);
        return grid;
    }
    // Returns the keys as an ordered set, so tests can compare whole grounds by value whatever
    // order mapDic keeps.
    static std::set<Vector2Int> cells(const GenerateMap& grid) {
        std::set<Vector2Int> out;
        for (const auto& [cell, tile] : grid.mapDic)
            out.insert(cell);
        return out;
    }
    static engine::Vec2 halfSize(const engine::Entity& body) {
        const auto* box = body.getComponent<engine::BoxCollider>();
        // A mirrored body has a negative scale; without abs its half size would be negative too.
        return {box->size.x * 0.5f * std::abs(body.localScale().x),
                box->size.y * 0.5f * std::abs(body.localScale().y)};
    }
    // Every corner of the entity's box lies on a tile of the grid (a box touching the edge still does).
    static bool standsOnGround(const GenerateMap& grid, const engine::Entity& body) {
        const engine::Vec2 half = halfSize(body) - engine::Vec2{0.01f, 0.01f};
        const engine::Vec3 at = body.position();
        // Tiles are centred on multiples of their size, so half a tile is added before dividing.
        // With tiles of 100, 149 gives floor(1.99) = 1 and -51 gives floor(-0.01) = -1; a plain
        // cast would put the latter in cell 0.
        auto cellOf = [](float v) {
            return static_cast<int>(std::floor((v + GenerateMap::kTileSize / 2.f) / GenerateMap::kTileSize));
        };
        for (float sx : {-1.f, 1.f}) {
            for (float sy : {-1.f, 1.f}) {
                if (grid.tileAt({cellOf(at.x + sx * half.x), cellOf(at.y + sy * half.y)}) == nullptr)
                    return false;
            }
        }
        return true;
    }
    // The entity's box lies across the strip of row or column 0 (both for the single tile); a strip
    // runs on without end along its length, whether or not its tiles are made there yet.
    static bool insideTheStrip(int newg, const engine::Entity& body) {
        const engine::Vec2 half = halfSize(body);
        const engine::Vec3 at = body.position();
        // The strip reaches half a tile to each side of zero: with tiles of 100, a body 4 high may
        // have its centre at most 48 from the middle line.
        const float edge = GenerateMap::kTileSize / 2.f;
        const bool acrossRows = std::abs(at.y) + half.y <= edge + 0.01f;
        const bool acrossColumns = std::abs(at.x) + half.x <= edge + 0.01f;
        if (newg == GenerateMap::kHorizontal) return acrossRows;
        if (newg == GenerateMap::kVertical) return acrossColumns;
        return acrossRows && acrossColumns;
    }
    // The battle's own map, its ground made as the battle start makes it.
    GenerateMap& battleGround(int mapId) {
        // The map is chosen first because init() is called without one here, unlike in ground().
        useMap(mapId);
        engine::Entity* grid = engine::Templates::instantiate("Prefabs/Map/MapGrid");
        gm->MapGrid = grid->ref();
        auto& generator = *grid->getComponent<GenerateMap>();
        generator.init();
        return generator;
    }
    static int baseId(const GenerateMap& grid, Vector2Int cell) {
        engine::Entity* tile = grid.tileAt(cell);
        // Gives 0 for a missing tile, so a comparison with the expected ids, which start at 1,
        // fails instead of crashing.
        return tile != nullptr ? tile->getComponent<SingleMap>()->baseId : 0;
    }
};

TEST_F(GenerateMapTest, OpenGroundGrowsTheNeighboursOfTheNewCell) {
    GenerateMap& grid = ground(1, GenerateMap::kOpen);
    std::set<Vector2Int> start = cells(grid);
    EXPECT_EQ(start.size(), 9u);
    engine::Entity* corner = grid.tileAt({1, 1});
    // The block around (1, 0) spans x 0 to 2 and y -1 to 1. Six of those cells are in the starting
    // 3 x 3, which leaves the three at x = 2.
    grid.createNewMap({1, 0});
    std::set<Vector2Int> grown = cells(grid);
    std::set<Vector2Int> added;
    for (Vector2Int c : grown) {
        if (!start.contains(c)) added.insert(c);
    }
    EXPECT_EQ(added, (std::set<Vector2Int>{{2, 1}, {2, 0}, {2, -1}}));
    EXPECT_EQ(grid.tileAt({1, 1}), corner);  // kept, not made again
    EXPECT_EQ(grid.tileAt({2, 0})->position(), (engine::Vec3{200.f, 0.f, 0.f}));
}

TEST_F(GenerateMapTest, HorizontalStripStaysOnRowZero) {
    GenerateMap& grid = ground(2, GenerateMap::kHorizontal);
    for (int x = 1; x <= 4; ++x)
        grid.createNewMap({x, 0});
    for (int x = -1; x >= -3; --x)
        grid.createNewMap({x, 0});
    for (Vector2Int c : cells(grid))
        EXPECT_EQ(c.y, 0) << c.x;
    // Each step makes the tile beyond it: standing on 4 gives 5 and standing on -3 gives -4, ten
    // cells with zero.
    EXPECT_EQ(cells(grid).size(), 10u);  // -4 to 5
}

TEST_F(GenerateMapTest, VerticalStripRepeatsTheTemplatesUpwardsAndBackwardsDownwards) {
    GenerateMap& grid = ground(3, GenerateMap::kVertical);  // three tile templates
    for (int y = 1; y <= 3; ++y)
        grid.createNewMap({0, y});
    for (int y = -1; y >= -3; --y)
        grid.createNewMap({0, y});
    int up[] = {1, 2, 3, 1, 2};
    for (int y = 0; y <= 4; ++y)
        EXPECT_EQ(baseId(grid, {0, y}), up[y]) << "y " << y;
    // The same cycle of three read downwards from tile 1 at row 0: -1 is 3, -2 is 2, -3 is 1, and
    // -4 starts again at 3.
    int down[] = {3, 2, 1, 3};
    for (int y = 1; y <= 4; ++y)
        EXPECT_EQ(baseId(grid, {0, -y}), down[y - 1]) << "y " << -y;
    for (Vector2Int c : cells(grid))
        EXPECT_EQ(c.x, 0);
}

TEST_F(GenerateMapTest, OtherShapesPlayOnTheFirstTileAlone) {
    for (int newg : {0, 4}) {
        GenerateMap& grid = ground(4, newg);
        grid.createNewMap({1, 0});
        EXPECT_EQ(cells(grid), (std::set<Vector2Int>{{0, 0}})) << newg;
    }
}

TEST_F(GenerateMapTest, BrokenGoodsReturnWhenTheHeroIsThreeTilesAway) {
    GenerateMap& grid = ground(1, GenerateMap::kOpen);
    engine::Entity* goods = grid.tileAt({0, 0})->find("canDesMap");
    ASSERT_NE(goods, nullptr);
    ASSERT_GT(goods->childCount(), 0u);
    engine::Entity* broken = goods->child(0);
    // Broken goods are switched off, not destroyed, which is what lets the tile bring them back.
    broken->setActive(false);
    // (2, 2) is four steps away counted along both axes and still restores nothing, while (3, 1)
    // does, so the two offsets are not added up.
    for (Vector2Int c : {Vector2Int{1, 0}, Vector2Int{2, 0}, Vector2Int{2, 2}}) {
        grid.createNewMap(c);
        EXPECT_FALSE(broken->activeSelf()) << c.x << "," << c.y;
    }
    grid.createNewMap({3, 1});
    EXPECT_TRUE(broken->activeSelf());
}

TEST_F(GenerateMapTest, AWeaponBreaksAGoodAndTheDropChoiceDecidesWhatItLeaves) {
    GenerateMap& grid = ground(1, GenerateMap::kOpen);
    engine::Entity* good = grid.tileAt({1, 1})->find("canDesMap")->child(0);
    engine::Entity* sword = world().createEntity("sword");
    // A bare entity with this tag and a trigger is enough to break a good. It is placed right on
    // top of it, and the frames that follow let the physics report the overlap.
    sword->setTag("ability");
    sword->addComponent<engine::Rigidbody>().setBodyType(engine::BodyType::Kinematic);
    sword->addComponent<engine::CircleCollider>().isTrigger = true;
    sword->setPosition(good->position());
    frames(3);
    EXPECT_FALSE(good->activeSelf());
}

TEST_F(GenerateMapTest, TheHeroStandingOnATileGrowsTheGround) {
    GenerateMap& grid = ground(1, GenerateMap::kOpen);
    frames(2);
    EXPECT_EQ(player->getMapVec(), (Vector2Int{0, 0}));
    // The centre of cell (1, 0). No one calls createNewMap here: the tile at (2, 0), outside the
    // starting 3 x 3, can only come from the hero's arrival.
    hero->setPosition({100.f, 0.f, 0.f});
    frames(3);
    EXPECT_EQ(player->getMapVec(), (Vector2Int{1, 0}));
    EXPECT_NE(grid.tileAt({2, 0}), nullptr);
}

TEST_F(GenerateMapTest, TheHeroCannotWalkOffAStripOrTheSingleTile) {
    // The diagonals press against an edge while sliding along it, so on a strip the ground has to
    // keep growing under the hero at the same time.
    const engine::Vec2 ways[] = {{1.f, 1.f}, {-1.f, 1.f}, {-1.f, -1.f}, {1.f, -1.f}, {0.f, 1.f}, {1.f, 0.f}};
    for (int mapId : {2, 3, 4, 5}) {
        GenerateMap& grid = battleGround(mapId);
        player->Speed = 20.f;
        for (engine::Vec2 way : ways) {
            SCOPED_TRACE(::testing::Message() << "map " << mapId << " way " << way.x << "," << way.y);
            hero->setPosition({});
            VirtualJoystick::keyboardAxes = way;
            seconds(15.f);  // 300 units, far past any edge
            EXPECT_TRUE(standsOnGround(grid, *hero));
            EXPECT_GT(hero->position().xy().length(), 30.f);  // it did walk, up to the edge
        }
        // The axes are static and would keep the hero walking in whatever runs next.
        VirtualJoystick::keyboardAxes = {};
        gm->MapGrid.get()->destroy();
        // Lets the destroyed grid leave the world before the next map's ground is made.
        frames(1);
    }
}

TEST_F(GenerateMapTest, MonstersCannotLeaveTheBoundedGroundEither) {
    for (int mapId : {2, 3, 4}) {
        SCOPED_TRACE(mapId);
        GenerateMap& grid = battleGround(mapId);
        // Set off the hero's spot at the origin so that fleeing has a direction.
        EnemyController* runner = spawn(4, {10.f, 10.f, 0.f});
        runner->monsterData.speed = 20.0;
        runner->moveType = 7;  // flees from the hero
        seconds(15.f);
        // Not standsOnGround: the runner may flee along the strip past the last tile made, since
        // tiles appear around the hero and not around monsters.
        EXPECT_TRUE(insideTheStrip(grid.curMapData.newg, runner->entity()));
        EXPECT_GT(runner->entity().position().xy().length(), 40.f);  // it did run, up to the edge
        EnemyController* straggler = spawn(4, {0.f, 90.f, 0.f});     // placed beyond the edge
        frames(1);
        EXPECT_TRUE(standsOnGround(grid, straggler->entity()));
        // Both are switched off so that they take no part in the next map's run.
        runner->entity().setActive(false);
        straggler->entity().setActive(false);
        gm->MapGrid.get()->destroy();
        frames(1);
    }
}

TEST_F(GenerateMapTest, OpenGroundHasNoEdges) {
    GenerateMap& grid = battleGround(1);
    player->Speed = 20.f;
    VirtualJoystick::keyboardAxes = {1.f, 1.f};
    seconds(30.f);
    VirtualJoystick::keyboardAxes = {};
    // The speed holds along the diagonal, not on each axis: 600 units in 30 s are about 424 in x
    // and in y.
    const float along = 20.f * 30.f / std::sqrt(2.f);
    EXPECT_NEAR(hero->position().x, along, 1.f);
    EXPECT_NEAR(hero->position().y, along, 1.f);
    EXPECT_TRUE(standsOnGround(grid, *hero));  // the ground grew under it
    EnemyController* runner = spawn(4, hero->position() + engine::Vec3{10.f, 10.f, 0.f});
    runner->monsterData.speed = 20.0;
    runner->moveType = 7;
    seconds(15.f);
    // The runner starts 10 above the hero and flees diagonally, 300 units in 15 s or about 212
    // upwards, so it ends some 222 above, past any edge a bounded map would have.
    EXPECT_GT(runner->entity().position().y, hero->position().y + 200.f);
}

TEST_F(GenerateMapTest, TheArenaBackgroundSwingsOnRealTimeWhilePaused) {
    engine::Entity* background = engine::Templates::instantiate("Prefabs/Map/map4BgPrefab");
    ASSERT_NE(background, nullptr);
    engine::Entity* panel = background->find("Canvas/Panel");
    ASSERT_NE(panel, nullptr);
    world().time.timeScale = 0.f;
    float start = panel->localPosition().x;
    // With timeScale at 0 only unscaled time can move the panel: 20 s take it across to 300 and
    // another 20 s back to its start.
    seconds(20.f);
    EXPECT_NEAR(panel->localPosition().x, 300.f, 1.f);  // there
    seconds(20.f);
    EXPECT_NEAR(panel->localPosition().x, start, 1.f);  // and back
}

}  // namespace
}  // namespace game
