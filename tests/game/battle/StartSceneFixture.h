#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/app/App.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/GameComponents.h"
#include "game/battle/BattlePhysics.h"
#include "game/battle/EnemyController.h"
#include "game/battle/ObjectPool.h"
#include "game/battle/gameManager.h"
#include "game/frame/GameEntry.h"
#include "game/frame/Scenes.h"
#include "game/net/ApiReplies.h"
#include "game/tables/DbManager.h"

namespace game::testing {

// The first scene over the real content, the tables loaded, no server: the start reply is played with
// a reply of the test's own.
class StartSceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Resources::setRoots(contentRoots());
        registerGameComponents();
        app = std::make_unique<engine::App>();
        physics = makeBattlePhysics();
        app->addSystem(physics.get());
        registerScenes(app->world());
        loadStartScene();
    }
    void TearDown() override { app.reset(); }
    // Where assets are read from; tests that draw add the generated pictures.
    virtual std::vector<std::filesystem::path> contentRoots() const { return {HORDE_CONTENT_DIR}; }

    // The first scene again, as leaving a battle loads it.
    void loadStartScene() {
        app->world().loadSceneNow(kStartScene);
        ASSERT_TRUE(app->runUntil([] { return DbManager::Instance().isLoadEnd; }, 600));
        gm = gameManager::Instance;
        ASSERT_NE(gm, nullptr);
    }

    void start(int heroId, int mapId) {
        GameEntry::PlayerData->BattleMapId = mapId;
        gm->heroId = heroId;
        StartBattleReply reply;
        reply.abilityIds = {1, 3};
        reply.passiveIds = {2};
        const nlohmann::json data = {
            {"abilityIds", {1, 3}}, {"passiveIds", {2}}, {"talentList", nlohmann::json::array()}};
        gm->onStartReply(true, reply, &data);
    }

    // A monster from its pool, placed and activated as the wave director does.
    EnemyController* spawn(int monsterId, engine::Vec3 at) {
        engine::Entity* e = ObjectPool::Instance->GetMonsterObject(monsterId);
        auto* monster = e->getComponent<EnemyController>();
        monster->gm = gm;
        monster->player = gm->player;
        e->setPosition(at);
        e->setActive(true);
        return monster;
    }

    static long count(const engine::LogCapture& log, std::string_view fragment) {
        return std::count_if(log.lines().begin(), log.lines().end(), [&](const std::string& line) {
            return line.find(fragment) != std::string::npos;
        });
    }

    std::unique_ptr<engine::App> app;
    std::unique_ptr<engine::PhysicsWorld> physics;
    gameManager* gm = nullptr;
};

}  // namespace game::testing
