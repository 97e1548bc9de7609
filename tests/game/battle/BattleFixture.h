#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/app/App.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "game/GameComponents.h"
#include "game/battle/ObjectPool.h"
#include "game/tables/DbManager.h"

namespace game::testing {

// A battle scene of small fixture templates (tests/game/battle/fixtures): the pool entity with its
// pools built for the monsters given, and a hero entity at the origin. No server, no battle screen.
class PoolFixture : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Resources::setRoots({GAME_BATTLE_FIXTURES});
        registerGameComponents();
        app = std::make_unique<engine::App>();
        hero = world().createEntity("Player");
        poolEntity = world().createEntity("ObjectPool");
        pool = &poolEntity->addComponent<ObjectPool>();
    }
    void TearDown() override { app.reset(); }

    // Monster records by id and kind (spx), then the pools as the battle start builds them.
    void buildPools(std::vector<std::pair<int, int>> monsters) {
        auto& db = DbManager::Instance().monsterDB;
        db.clear();
        for (auto [id, spx] : monsters) {
            MonsterClass m;
            m.id = id;
            m.hp = 10;
            m.speed = 1.0;
            m.spx = spx;
            db.push_back(m);
        }
        DbManager::Instance().initAllDB();
    }
    int active(int monsterId) const {
        int n = 0;
        for (const engine::Entity* e : pool->monsterPool.at(monsterId))
            n += e->activeSelf() ? 1 : 0;
        return n;
    }

    engine::World& world() { return app->world(); }

    std::unique_ptr<engine::App> app;
    engine::Entity* hero = nullptr;
    engine::Entity* poolEntity = nullptr;
    ObjectPool* pool = nullptr;
};

}  // namespace game::testing
