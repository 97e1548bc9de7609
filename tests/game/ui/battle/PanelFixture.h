#pragma once

#include <gtest/gtest.h>

#include <string_view>

#include "engine/core/Entity.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/abilities/AbilityManager.h"
#include "game/battle/gameManager.h"
#include "tests/engine/ui/UiFixture.h"
#include "tests/game/battle/StartSceneFixture.h"

namespace game::testing {

// A battle of hero 1 on map 1 started from the real first scene, with its real battle screen and
// panels.
class PanelTest : public StartSceneTest {
protected:
    void SetUp() override {
        StartSceneTest::SetUp();
        start(1, 1);
        // Every candidate eligible at any roll: each level-up shows an offer.
        for (auto& [key, value] : AbilityManager::Instance().baseAbilityLuckDic)
            value.luck = 1000;
        screen = gm->battleUI.get();
        ASSERT_NE(screen, nullptr);
    }

    engine::Entity* at(std::string_view path) const { return screen->find(path); }
    template <typename T>
    T* part(std::string_view path) const {
        engine::Entity* e = at(path);
        return e != nullptr ? e->getComponent<T>() : nullptr;
    }
    std::string textAt(std::string_view path) const {
        auto* t = part<engine::Text>(path);
        return t != nullptr ? t->text : std::string("(no text at ") + std::string(path) + ")";
    }
    std::string spriteAt(std::string_view path) const {
        auto* i = part<engine::Image>(path);
        return i != nullptr ? i->sprite : std::string("(no image at ") + std::string(path) + ")";
    }
    bool shown(std::string_view path) const {
        engine::Entity* e = at(path);
        return e != nullptr && e->activeInHierarchy();
    }
    void press(std::string_view path) {
        auto* b = part<engine::Button>(path);
        ASSERT_NE(b, nullptr) << path;
        b->click();
    }
    float timeScale() { return app->world().time.timeScale; }
    // Frames of 1/60 s for `seconds` of real time.
    void play(float seconds) { app->runFrames(static_cast<int>(seconds * 60.f + 0.5f)); }
    void frames(int n) { app->runFrames(n); }

    engine::Entity* screen = nullptr;
};

}  // namespace game::testing
