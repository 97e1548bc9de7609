/*
 * Extends FrameTest with a 1280 by 720 picture, scripted input and the UI system, so that tests
 * can look at pixels and press what is on screen. boxOf turns an entity into output pixels; tapAt
 * uses that box to queue a tap and run a frame, and shoot writes the picture to a file.
 */
#pragma once

// Screens as the player sees them: drawn by SDL's software renderer with the generated pictures and
// the CJK font, and pressed through the UI's own hit testing.

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/Resources.h"
#include "engine/ui/UiLayout.h"
#include "engine/ui/UiSystem.h"
#include "tests/engine/ui/SoftwareScreen.h"
#include "tests/engine/ui/UiFixture.h"
#include "tests/game/frame/FrameFixture.h"
#include "tests/support/TestDataDir.h"

namespace game::testing {

class ScreenTest : public FrameTest {
protected:
    static constexpr int kWidth = 1280;
    static constexpr int kHeight = 720;

    void SetUp() override {
        FrameTest::SetUp();
        // Comes after FrameTest::SetUp, which sets the content folder alone and would undo this.
        engine::Resources::setRoots({HORDE_CONTENT_DIR, HORDE_GENERATED_DIR});
        // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests need not
        // check the renderer or the font.
        ASSERT_TRUE(screen.ready()) << SDL_GetError();
        ASSERT_FALSE(screen.font().empty()) << "no CJK font installed (fonts-wqy-microhei)";
        app->input().setScreenSize({kWidth, kHeight});
        script = std::make_unique<engine::testing::ScriptedInput>(*app);
        app->addSystem(script.get());
        ui = std::make_unique<engine::UiSystem>(app->input(), app->renderer());
        app->addSystem(ui.get());
    }
    void TearDown() override {
        // The UI system was built on the app's input and renderer, so it goes before the app does.
        ui.reset();
        FrameTest::TearDown();
    }

    // Output pixels of an entity's rect, (x0, y0) the top-left corner.
    struct Box {
        int x0, y0, x1, y1;
    };
    // Lays the canvas out anew and flips y, because the UI counts upwards and pixels downwards: y
    // from 100 to 200 at scale 0.5 gives rows 620 to 670. The entity or one of its ancestors must
    // carry a Canvas. An entity missing from the layout fails the test and gives an all-zero box.
    Box boxOf(engine::Entity* e) {
        engine::Entity* root = e;
        while (root->getComponent<engine::Canvas>() == nullptr)
            root = root->parent();
        engine::UiLayout layout;
        layout.build(*root->getComponent<engine::Canvas>(), {kWidth, kHeight});
        const engine::UiNode* node = layout.nodeOf(e);
        EXPECT_NE(node, nullptr) << e->name();
        if (node == nullptr) return {};
        const float s = layout.fit().scale;
        // Clamped to the picture, so that loops over the box stay inside it.
        return {std::max(0, static_cast<int>(node->rect.min.x * s)),
                std::max(0, static_cast<int>(kHeight - node->rect.max.y * s)),
                std::min(kWidth, static_cast<int>(node->rect.max.x * s)),
                std::min(kHeight, static_cast<int>(kHeight - node->rect.min.y * s))};
    }
    void tapAt(engine::Entity* e) {
        const Box b = boxOf(e);
        const engine::Vec2 centre{(b.x0 + b.x1) * 0.5f, (b.y0 + b.y1) * 0.5f};
        script->next = [centre](engine::Input& in) { in.tap(centre); };
        frames(1);
    }
    // Saves the picture beside the test data, to be looked at.
    void shoot(const std::string& name) {
        std::filesystem::create_directories(::testing_support::testDataDir());
        screen.save((::testing_support::testDataDir() / (name + ".png")).string());
    }

    engine::testing::SoftwareScreen screen{kWidth, kHeight};
    std::unique_ptr<engine::testing::ScriptedInput> script;
    std::unique_ptr<engine::UiSystem> ui;
};

}  // namespace game::testing
