#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "engine/app/App.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "game/GameComponents.h"

namespace game::testing {

// An application over the real content with an empty screen root, as the first scene provides it.
class FrameTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Resources::setRoots({HORDE_CONTENT_DIR});
        registerGameComponents();
        app = std::make_unique<engine::App>();
        uiRoot = world().createEntity("UIRoot");
    }
    void TearDown() override { app.reset(); }

    engine::World& world() { return app->world(); }
    void frames(int n, float dt = 1.f / 60.f) { app->runFrames(n, dt); }

    std::unique_ptr<engine::App> app;
    engine::Entity* uiRoot = nullptr;
};

}  // namespace game::testing
