// The ground and what stands on it as the player sees them: drawn by SDL's software renderer with
// the generated pictures.
#include <gtest/gtest.h>

#include <memory>

#include "engine/app/App.h"
#include "engine/core/Resources.h"
#include "engine/core/Template.h"
#include "game/GameComponents.h"
#include "game/battle/BattleComponents.h"
#include "game/battle/GenerateMap.h"
#include "game/tables/DbManager.h"
#include "tests/engine/ui/SoftwareScreen.h"

namespace game {
namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 360;

TEST(GroundDrawTest, TilesCoverTheScreenAroundTheHero) {
    engine::testing::SoftwareScreen screen{kWidth, kHeight};
    ASSERT_TRUE(screen.ready()) << SDL_GetError();
    engine::Resources::setRoots({HORDE_CONTENT_DIR, HORDE_GENERATED_DIR});
    registerGameComponents();
    registerBattleComponents();
    engine::App app;
    app.input().setScreenSize({kWidth, kHeight});
    ASSERT_NE(engine::Templates::instantiate("Prefabs/Scene/MainCamera"), nullptr);
    for (int mapId : {1, 2, 3, 4}) {
        MapClass map;
        map.id = mapId;
        map.mmap = mapId <= 3 ? 3 : 1;
        map.newg = mapId;
        engine::Entity* grid = engine::Templates::instantiate("Prefabs/Map/MapGrid");
        ASSERT_NE(grid, nullptr);
        grid->getComponent<GenerateMap>()->init(map);
        app.runFrames(1);
        // The camera's clear colour shows wherever no tile is drawn.
        const engine::testing::Pixel clear{20, 18, 26, 255};
        int bare = 0;
        for (int y = 0; y < kHeight; y += 8)
            for (int x = 0; x < kWidth; x += 8)
                bare += screen.at(x, y) == clear ? 1 : 0;
        EXPECT_EQ(bare, 0) << "map " << mapId;
        grid->destroy();
        app.runFrames(1);
    }
}

}  // namespace
}  // namespace game
