#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "engine/app/App.h"
#include "engine/core/Entity.h"
#include "engine/core/Resources.h"
#include "engine/core/Template.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/GameComponents.h"
#include "game/ui/battle/BattleUI.h"

namespace game::testing {

// The battle screen from its real template, in a headless application.
class BattleScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Resources::setRoots({HORDE_CONTENT_DIR});
        registerGameComponents();
        app = std::make_unique<engine::App>();
        screen = engine::Templates::instantiate("Prefabs/Base/BattleUI");
        ASSERT_NE(screen, nullptr);
        ui = screen->getComponent<BattleUI>();
        ASSERT_NE(ui, nullptr);
    }
    void TearDown() override { app.reset(); }

    void frames(int n, float dt = 1.f / 60.f) { app->runFrames(n, dt); }
    // Runs frames until `seconds` of game time have passed at the current time scale.
    void play(float seconds) { frames(static_cast<int>(seconds * 60.f + 0.5f)); }
    template <typename T>
    T* part(std::string_view path) {
        engine::Entity* e = screen->find(path);
        return e ? e->getComponent<T>() : nullptr;
    }

    std::unique_ptr<engine::App> app;
    engine::Entity* screen = nullptr;
    BattleUI* ui = nullptr;
};

}  // namespace game::testing
