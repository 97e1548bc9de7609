#pragma once

#include <string>
#include <vector>

#include "engine/core/ComponentRegistry.h"
#include "engine/render/Sprite.h"
#include "game/abilities/WeaponTarget.h"
#include "tests/game/abilities/WeaponFixture.h"

namespace game::testing {

// A monster as the weapons that hurt it directly see it: it keeps the hits it took.
class TargetMonster : public engine::Component, public WeaponTarget {
public:
    float hp = 100.f;
    std::vector<float> hits;
    std::vector<int> types;
    float health() const override { return hp; }
    void takeWeaponHit(const Ability& /*weapon*/, float damage, int type) override {
        hp -= damage;
        hits.push_back(damage);
        types.push_back(type);
    }
    void pushAwayFrom(engine::Vec3 from, float distance) override {
        engine::Vec3 here = entity().position();
        entity().setPosition(here + engine::Vec3((here - from).xy().normalized()) * distance);
    }
};

// An owner that can be made immune, as the hero can.
class GuardedOwner : public TestOwner {
public:
    bool immune = false;
    void setImmunity(bool value) override { immune = value; }
};

// The weapon tests' world with the entities of the melee, area, orbiting and guarding weapons built in
// code, each with the parts its weapon looks for (unless `without` names one).
class MeleeTest : public WeaponTest {
protected:
    void SetUp() override {
        WeaponTest::SetUp();
        AbilityManager::Instance().abilityDataDic.clear();
    }

    // `count` inactive entities of the weapon class `name` with their parts, first in its pool.
    void pooled(const std::string& name, int count, const std::string& without = {}) {
        for (int i = 0; i < count; ++i)
            pools.pools[name].push_back(weaponEntity(name, without));
    }

    // A guard built on `holder` as its owner builds it: a named child, active, owned by `holder`.
    template <typename T>
    T* guard(engine::Entity& holder, const std::string& name, const std::string& without = {}) {
        engine::Entity* e = weaponEntity(name, without);
        e->setParent(&holder);
        e->setActive(true);
        T* weapon = e->getComponent<T>();
        weapon->player = holder.ref();
        return weapon;
    }

    // A monster that keeps its hits, on the search layer, seen by the next query.
    TargetMonster* target(engine::Vec3 at, float hp) {
        engine::Entity* e = monster(at);
        auto& t = e->addComponent<TargetMonster>();
        t.hp = hp;
        return &t;
    }

    static engine::Entity* part(engine::Entity& parent, const std::string& name, const std::string& without) {
        return name == without ? nullptr : parent.createChild(name);
    }

private:
    engine::Entity* weaponEntity(const std::string& name, const std::string& without) {
        engine::Entity* e = world().createEntity(name);
        e->setActive(false);
        if (name == "Whip") {
            part(*e, "Whip2", without);
        } else if (name == "WhipS") {
            part(*e, "whip1", without);
            part(*e, "whip2", without);
        } else if (name == "Doodle" || name == "DoodleS") {
            part(*e, "bg", without);
            e->addComponent<engine::Sprite>().flipX = true;
            e->addComponent<engine::Animator>();
            if (without != "circle2D") e->addComponent<engine::CircleCollider>().isTrigger = true;
            e->addComponent<engine::Rigidbody>().gravityScale = 0.f;
        } else if (name == "Laurel") {
            if (engine::Entity* laurel = part(*e, "laurel", without)) {
                laurel->addComponent<engine::Sprite>();
                laurel->addComponent<engine::CircleCollider>().isTrigger = true;
            }
        }
        const engine::ComponentType* type = engine::ComponentRegistry::find(name);
        EXPECT_NE(type, nullptr) << name;
        if (type != nullptr) e->addComponent(type->create());
        return e;
    }
};

}  // namespace game::testing
