// Every weapon as the player sees it: its template drawn by SDL's software renderer with the
// generated pictures, at a known place on an empty screen.
#include <gtest/gtest.h>

#include <string>

#include "engine/app/App.h"
#include "engine/core/Entity.h"
#include "engine/core/Resources.h"
#include "engine/core/Template.h"
#include "game/GameComponents.h"
#include "game/abilities/WeaponTable.h"
#include "game/battle/BattleComponents.h"
#include "tests/engine/ui/SoftwareScreen.h"

namespace game {
namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 360;
// The camera's clear colour shows wherever nothing is drawn.
const engine::testing::Pixel kClear{20, 18, 26, 255};

TEST(WeaponDrawTest, EveryWeaponIsDrawnWhereItStands) {
    engine::testing::SoftwareScreen screen{kWidth, kHeight};
    ASSERT_TRUE(screen.ready()) << SDL_GetError();
    engine::Resources::setRoots({HORDE_CONTENT_DIR, HORDE_GENERATED_DIR});
    registerGameComponents();
    registerBattleComponents();
    engine::App app;
    app.input().setScreenSize({kWidth, kHeight});
    ASSERT_NE(engine::Templates::instantiate("Prefabs/Scene/MainCamera"), nullptr);
    app.runFrames(1);
    ASSERT_EQ(screen.drawnAround(kWidth / 2, kHeight / 2, kHeight / 2, kClear), 0)
        << "the screen starts empty";

    // Off the centre, so that a weapon drawn at the world's origin by mistake is not counted.
    const engine::Vec3 place{10.f, -5.f, 0.f};
    const float pixelsPerUnit = kHeight / (2.f * 28.f);  // the camera shows 56 units top to bottom
    const int cx = kWidth / 2 + static_cast<int>(place.x * pixelsPerUnit);
    const int cy = kHeight / 2 - static_cast<int>(place.y * pixelsPerUnit);
    for (const WeaponEntry& weapon : weaponTable()) {
        const std::string name(weapon.className);
        engine::Entity* e = engine::Templates::instantiate("Prefabs/Ability/" + name);
        ASSERT_NE(e, nullptr) << name;
        e->setActive(true);
        e->setPosition(e->position() + place);
        app.runFrames(1);
        // A shot is about a unit and a half across, some ten pixels here; the rest are larger.
        EXPECT_GE(screen.drawnAround(cx, cy, 40, kClear), 25) << name;
        EXPECT_EQ(screen.drawnAround(kWidth / 2, kHeight / 2, 8, kClear), 0)
            << name << " draws at the origin";
        e->destroy();
        app.runFrames(1);
        EXPECT_EQ(screen.drawnAround(cx, cy, 40, kClear), 0) << name << " is still drawn";
    }
}

}  // namespace
}  // namespace game
