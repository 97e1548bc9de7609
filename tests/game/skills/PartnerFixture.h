#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "game/battle/PartnerLinks.h"
#include "game/battle/VirtualJoystick.h"
#include "game/skills/Partner.h"
#include "game/skills/PartnerManager.h"
#include "tests/game/battle/WorldFixture.h"

namespace game::testing {

// A battle world with the real battle screen and camera, the partner manager started on it as the
// battle start does. The partners are prepared from the ids a test names.
class PartnerTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        screen = engine::Templates::instantiate("Prefabs/Base/BattleUI");
        ASSERT_NE(screen, nullptr);
        gm->battleUI = screen->ref();
        ASSERT_NE(engine::Templates::instantiate("Prefabs/Scene/MainCamera"), nullptr);
        player->updateSpeed();
        previousSink = engine::Log::setSink([this](engine::LogLevel level, std::string_view line) {
            if (level == engine::LogLevel::Error) errors.emplace_back(line);
        });
    }

    void TearDown() override {
        VirtualJoystick::keyboardAxes = {};
        engine::Log::setSink(previousSink);
        WorldTest::TearDown();
    }

    PartnerManager& manager() { return PartnerManager::Instance(); }

    // The battle start's two calls with `ids` as the heroes that may appear, then the time they take.
    void prepare(std::initializer_list<int> ids) {
        manager().partnerBaseList = ids;
        manager().init(PartnerLinks::shared());
        manager().initFirst();
        seconds(1.2f);
    }

    Partner* partner(int id) { return manager().partnerOf(id); }

    // Partner `id` waiting at world `at`, as a placement leaves it (without the guards).
    Partner* waitingAt(int id, engine::Vec3 at) {
        Partner* p = partner(id);
        EXPECT_NE(p, nullptr) << id;
        if (p == nullptr) return nullptr;
        p->entity().setActive(true);
        p->entity().setPosition(at);
        return p;
    }

    // Partner `id` joined beside the hero.
    Partner* joined(int id) {
        Partner* p = waitingAt(id, hero->position() + engine::Vec3{1.f, 0.f, 0.f});
        if (p != nullptr) p->setFollow(hero->ref());
        return p;
    }

    int errorsMentioning(std::string_view text) const {
        int n = 0;
        for (const std::string& line : errors)
            n += line.find(text) != std::string::npos ? 1 : 0;
        return n;
    }

    static float flatDistance(engine::Vec3 a, engine::Vec3 b) {
        return engine::Vec2{a.x - b.x, a.y - b.y}.length();
    }

    engine::Entity* screen = nullptr;
    std::vector<std::string> errors;
    engine::Log::Sink previousSink;
};

}  // namespace game::testing
