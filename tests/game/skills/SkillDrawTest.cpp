// Every skill as the player sees it: each template with all its parts shown, drawn by SDL's software
// renderer with the generated pictures, at a known place on an empty screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/app/App.h"
#include "engine/core/Entity.h"
#include "engine/core/Resources.h"
#include "engine/core/Template.h"
#include "game/GameComponents.h"
#include "game/battle/BattleComponents.h"
#include "tests/engine/ui/SoftwareScreen.h"

namespace game {
namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 360;
// The camera's clear colour shows wherever nothing is drawn.
const engine::testing::Pixel kClear{20, 18, 26, 255};

void showAll(engine::Entity& e) {
    e.setActive(true);
    for (const auto& child : e.children())
        showAll(*child);
}

class SkillDrawTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(screen.ready()) << SDL_GetError();
        engine::Resources::setRoots({HORDE_CONTENT_DIR, HORDE_GENERATED_DIR});
        registerGameComponents();
        registerBattleComponents();
        app.input().setScreenSize({kWidth, kHeight});
        ASSERT_NE(engine::Templates::instantiate("Prefabs/Scene/MainCamera"), nullptr);
        app.runFrames(1);
    }

    // The screen point of a world point: the camera shows 56 units top to bottom.
    static int screenX(float x) { return kWidth / 2 + static_cast<int>(x * kHeight / 56.f); }
    static int screenY(float y) { return kHeight / 2 - static_cast<int>(y * kHeight / 56.f); }

    engine::testing::SoftwareScreen screen{kWidth, kHeight};
    engine::App app;
};

TEST_F(SkillDrawTest, EverySkillIsDrawnWhereItStands) {
    const engine::Vec3 place{10.f, -5.f, 0.f};
    for (int id = 1; id <= 10; ++id) {
        const std::string path = "Prefabs/Skill/skill" + std::to_string(id);
        engine::Entity* e = engine::Templates::instantiate(path);
        ASSERT_NE(e, nullptr) << path;
        showAll(*e);
        e->setPosition(place);
        app.runFrames(1);
        EXPECT_GE(screen.drawnAround(screenX(place.x), screenY(place.y), 60, kClear), 40) << path;
        e->destroy();
        app.runFrames(1);
        EXPECT_EQ(screen.drawnAround(kWidth / 2, kHeight / 2, kHeight / 2, kClear), 0)
            << path << " is still drawn";
    }
}

TEST_F(SkillDrawTest, ACatsFireIsDrawnWhereItBurns) {
    engine::Entity* cats = engine::Templates::instantiate("Prefabs/Skill/skill3");
    ASSERT_NE(cats, nullptr);
    cats->setActive(true);
    engine::Entity* fire = cats->find("fire4");
    ASSERT_NE(fire, nullptr);
    fire->setActive(true);
    fire->setPosition({-12.f, 6.f, 0.f});
    app.runFrames(2);
    EXPECT_GE(screen.drawnAround(screenX(-12.f), screenY(6.f), 20, kClear), 60);
    EXPECT_EQ(screen.drawnAround(kWidth / 2, kHeight / 2, 10, kClear), 0);
}

TEST_F(SkillDrawTest, ThePeppersFlameIsDrawnAheadOfTheHero) {
    engine::Entity* pepper = engine::Templates::instantiate("Prefabs/Prop/pepper");
    ASSERT_NE(pepper, nullptr);
    app.runFrames(1);
    EXPECT_GE(screen.drawnAround(screenX(8.f), screenY(0.f), 30, kClear), 60);
}

}  // namespace
}  // namespace game
