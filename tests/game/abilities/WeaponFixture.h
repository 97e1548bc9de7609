#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/app/App.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Entity.h"
#include "engine/core/Layers.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Animator.h"
#include "game/abilities/Ability.h"
#include "game/abilities/AbilityComponents.h"
#include "game/abilities/AbilityManager.h"
#include "game/abilities/HeroTalentManager.h"
#include "game/abilities/PooledWeapon.h"
#include "game/abilities/TalentManager.h"
#include "game/abilities/WeaponAim.h"
#include "game/abilities/WeaponOwner.h"
#include "game/abilities/WeaponServices.h"
#include "game/abilities/WeaponTable.h"

namespace game::testing {

// An owner of weapons that is not the hero's component: its facing is set by the test.
class TestOwner : public engine::Component, public WeaponOwner {
public:
    engine::Vec2 dir{1.f, 0.f};
    bool right = true;
    const AbilityDetailData* ownerStats(int /*abilityId*/) const override { return nullptr; }
    engine::Vec2 getDirVec() const override { return dir; }
    bool facesRight() const override { return right; }
};

// Pools of weapon entities built in code: each has the weapon component of its pool's name, the
// children the weapons look for (unless `without` names one), and a body.
class TestPools : public WeaponBattle {
public:
    int kills = 0;
    std::string without;      // a child the entities are made without
    std::string missingPool;  // a pool that cannot give entities
    std::map<std::string, std::vector<engine::Entity*>, std::less<>> pools;

    engine::Entity* takeFromPool(std::string_view name) override {
        if (name == missingPool) return nullptr;
        auto& list = pools[std::string(name)];
        for (engine::Entity* e : list) {
            if (!e->activeSelf()) return e;
        }
        list.push_back(make(name));
        return list.back();
    }
    int killCount() const override { return kills; }

    // The active entities of a pool, in pool order.
    std::vector<Ability*> active(std::string_view name) {
        std::vector<Ability*> out;
        for (engine::Entity* e : pools[std::string(name)]) {
            if (e->activeSelf()) out.push_back(e->getComponent<Ability>());
        }
        return out;
    }
    size_t made(std::string_view name) { return pools[std::string(name)].size(); }

private:
    engine::Entity* make(std::string_view name) {
        engine::Entity* e = engine::World::current().createEntity(std::string(name));
        for (const char* child : {"sprite", "cap", "fireball", "fireballS", "needle", "needleS", "lightning",
                                  "left", "right", "rig"}) {
            if (without != child) e->createChild(child);
        }
        engine::Entity* rig = e->find("rig");
        if (rig != nullptr && name == "LightningS") rig->addComponent<engine::Animator>();
        auto& body = e->addComponent<engine::Rigidbody>();
        body.gravityScale = 0.f;
        const engine::ComponentType* type = engine::ComponentRegistry::find(name);
        EXPECT_NE(type, nullptr) << name;
        if (type != nullptr) e->addComponent(type->create());
        e->setActive(false);
        return e;
    }
};

// A world with physics (no gravity), weapon pools built in code, an owner at the origin and the
// weapons' stats in AbilityManager.
class WeaponTest : public ::testing::Test {
protected:
    static constexpr float kFrame = engine::Time::kFixedDeltaTime;

    void SetUp() override {
        registerAbilityComponents();
        app = std::make_unique<engine::App>();
        engine::PhysicsSettings settings;
        settings.gravity = {0.f, 0.f};
        physics = std::make_unique<engine::PhysicsWorld>(settings);
        app->addSystem(physics.get());
        world().time.timeScale = 1.f;
        WeaponServices::Instance().install(&pools);
        ownerEntity = world().createEntity("owner");
        owner = &ownerEntity->addComponent<TestOwner>();
    }

    void TearDown() override {
        WeaponServices::Instance().install(nullptr);
        app.reset();
        physics.reset();
    }

    engine::World& world() { return app->world(); }
    void frames(int n) { app->runFrames(n, kFrame); }
    void seconds(float s) { frames(static_cast<int>(s / kFrame + 0.5f)); }

    // Plain stats of weapon `id`: damage 10, one shot of 2 s at speed 10, size 1, one hit.
    AbilityDetailData& stats(int id) {
        AbilityDetailData& s = AbilityManager::Instance().abilityDataDic[id];
        s.abilityId = id;
        s.minAtk = s.maxAtk = 10.f;
        s.ending = 2.f;
        s.flay = 10.f;
        s.weapons_num = 1;
        s.weapon_range = 1.f;
        s.hitNum = 1;
        return s;
    }

    // A monster on the search layer, seen by the next query.
    engine::Entity* monster(engine::Vec3 at) {
        engine::Entity* e = world().createEntity("monster");
        e->setLayer(engine::Layers::id(kMonsterSearchLayer));
        e->setPosition(at);
        e->addComponent<engine::CircleCollider>().radius = 0.5f;
        physics->syncTransforms();
        return e;
    }

    // The owner fires weapon `id` once, as its firing loop does.
    void fire(int id) {
        const WeaponEntry* entry = weaponEntry(id);
        ASSERT_NE(entry, nullptr) << id;
        if (Ability* shot = launchFromPool(*entry, ownerEntity->ref(), 0))
            fireWeapon(*shot, *entry, ownerEntity->position());
    }
    std::vector<Ability*> active(int id) { return pools.active(weaponEntry(id)->poolName); }
    template <typename T>
    T* first(int id) {
        auto shots = active(id);
        return shots.empty() ? nullptr : dynamic_cast<T*>(shots.front());
    }

    TestPools pools;
    std::unique_ptr<engine::App> app;
    std::unique_ptr<engine::PhysicsWorld> physics;
    engine::Entity* ownerEntity = nullptr;
    TestOwner* owner = nullptr;
};

}  // namespace game::testing
