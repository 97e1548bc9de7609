#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "engine/app/App.h"
#include "engine/core/Resources.h"
#include "engine/core/Template.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/GameComponents.h"
#include "game/abilities/Ability.h"
#include "game/abilities/AbilityManager.h"
#include "game/abilities/HeroTalentManager.h"
#include "game/abilities/TalentManager.h"
#include "game/battle/BattleComponents.h"
#include "game/battle/BattlePhysics.h"
#include "game/battle/EnemyController.h"
#include "game/battle/ObjectPool.h"
#include "game/battle/Player.h"
#include "game/battle/StatisticsManager.h"
#include "game/battle/gameManager.h"
#include "game/tables/DbManager.h"
#include "game/ui/battle/BattleUI.h"

namespace game::testing {

// A running battle world over the real tables and templates: physics, pools, the controller, the
// battle screen's switchboard and the hero set up on map `mapId`, all headless. The clock runs (time
// scale 1) but no wave table is loaded, so nothing spawns by itself.
class WorldTest : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.f / 50.f;  // one physics step per frame

    // Where templates and tables are read from, first root first.
    virtual std::vector<std::filesystem::path> resourceRoots() const { return {HORDE_CONTENT_DIR}; }

    void SetUp() override {
        engine::Resources::setRoots(resourceRoots());
        registerGameComponents();
        registerBattleComponents();
        app = std::make_unique<engine::App>();
        physics = makeBattlePhysics();
        app->addSystem(physics.get());
        DbManager& db = DbManager::Instance();
        db.loadAllDB();
        ASSERT_TRUE(app->runUntil([&] { return db.isLoadEnd; }, 200));

        hero = engine::Templates::instantiate("Prefabs/Scene/Player");
        ASSERT_NE(hero, nullptr);
        player = hero->getComponent<Player>();
        gm = &world().createEntity("gameManager")->addComponent<gameManager>();
        ui = &world().createEntity("BattleUI")->addComponent<BattleUI>();
        gm->battleUI = ui->entity().ref();
        gm->player = hero->ref();
        pool = &world().createEntity("ObjectPool")->addComponent<ObjectPool>();
        pool->loadAllPrefab();
        pool->initPool();
        useMap(1);
        gm->heroId = 1;
        player->setPlayerData();
        player->immunityTime = -1.f;
        world().time.timeScale = 1.f;
        resetBonuses();
    }

    void TearDown() override {
        app.reset();
        physics.reset();
    }

    static void resetBonuses() {
        AbilityManager::Instance().abilitySysData = {};
        TalentManager::Instance().abilitySysData = {};
        HeroTalentManager::Instance().abilitySysData = {};
        StatisticsManager::Instance().clearData();
    }

    void useMap(int id) { gm->curMapDB = *DbManager::Instance().getMapClassById(id); }

    engine::World& world() { return app->world(); }
    void frames(int n) { app->runFrames(n, kFrame); }
    void seconds(float s) { frames(static_cast<int>(s / kFrame + 0.5f)); }

    // A monster from its pool, placed and activated as the wave director does.
    EnemyController* spawn(int monsterId, engine::Vec3 at) {
        engine::Entity* e = pool->GetMonsterObject(monsterId);
        auto* monster = e->getComponent<EnemyController>();
        monster->gm = gm;
        monster->player = hero->ref();
        e->setPosition(at);
        e->setActive(true);
        return monster;
    }

    // A bare weapon entity of id `abilityId` tagged as weapons are, with the given snapshot.
    Ability* weapon(int abilityId, float damage, float twohurt, const char* tag = "ability") {
        engine::Entity* e = world().createEntity("weapon");
        e->setTag(tag);
        auto& ability = e->addComponent<Ability>();
        ability.abilityId = abilityId;
        ability.damage = damage;
        ability.twohurt = twohurt;
        return &ability;
    }

    size_t activeProps() const {
        size_t n = 0;
        for (engine::Entity* e : pool->propPool)
            n += e->activeSelf() ? 1 : 0;
        return n;
    }

    std::unique_ptr<engine::App> app;
    std::unique_ptr<engine::PhysicsWorld> physics;
    engine::Entity* hero = nullptr;
    Player* player = nullptr;
    gameManager* gm = nullptr;
    BattleUI* ui = nullptr;
    ObjectPool* pool = nullptr;
};

}  // namespace game::testing
