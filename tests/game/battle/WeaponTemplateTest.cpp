// The weapons' templates as the pools and the hero load them: one per weapon of the weapon table, with
// the parts its weapon looks for and colliders that monsters take as weapon hits.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/app/App.h"
#include "engine/core/Entity.h"
#include "engine/core/Layers.h"
#include "engine/core/Resources.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/physics/LayerMatrix.h"
#include "engine/physics/Rigidbody.h"
#include "game/GameComponents.h"
#include "game/abilities/WeaponTable.h"
#include "game/battle/AssetPaths.h"
#include "game/battle/BattleComponents.h"
#include "game/battle/BattlePhysics.h"
#include "game/battle/WorldLayers.h"
#include "game/data/AbilityClass.h"
#include "game/data/TableFiles.h"
#include "game/data/TableParse.h"

namespace game {
namespace {

using engine::EntityDef;

// Followed by a weapon's class name, this gives both the template's path and the path its named
// pool must use.
const std::string kPrefix = "Prefabs/Ability/";

// The children each weapon finds by name (paths from the root).
const std::map<std::string, std::vector<std::string>, std::less<>> kParts = {
    {"Whip", {"Whip2"}},
    {"WhipS", {"whip1", "whip2"}},
    {"Staff", {"sprite"}},
    {"StaffS", {"sprite"}},
    {"Doodle", {}},
    {"DoodleS", {}},
    {"ShieldCap", {}},
    {"ShieldCapS", {}},
    {"Arrows", {"sprite"}},
    {"ArrowsS", {"sprite"}},
    {"Lightning", {"lightning"}},
    {"LightningS", {"lightning", "rig", "left", "right"}},
    {"MBook", {"sprite"}},
    {"MBookS", {"sprite"}},
    {"Hatchet", {"sprite"}},
    {"HatchetS", {"sprite"}},
    {"Needle", {"needle"}},
    {"NeedleS", {"needleS"}},
    {"Cap", {"cap"}},
    {"CapS", {"cap"}},
    {"Laurel", {"laurel"}},
    {"Fireball", {"fireball"}},
    {"FireballS", {"fireballS"}},
    {"LeftWing", {"sprite"}},
    {"LeftWingS", {"sprite"}},
};

// Finds the first component of that type on this entity alone, not on its children. The pointer
// leads into the definition's own list; null means the entity has none.
const EntityDef::ComponentDef* component(const EntityDef& e, std::string_view type) {
    auto it = std::find_if(e.components.begin(), e.components.end(),
                           [&](const EntityDef::ComponentDef& c) { return c.type->name == type; });
    return it != e.components.end() ? &*it : nullptr;
}

// Follows a path one name at a time through direct children. For "a/b" the first round finds "a"
// and leaves "b"; the second finds "b" and leaves nothing, which ends the loop. A missing name
// turns the result null and ends it too, and an empty path gives the entity itself.
const EntityDef* child(const EntityDef& e, std::string_view path) {
    const EntityDef* at = &e;
    while (at != nullptr && !path.empty()) {
        const size_t slash = path.find('/');
        const std::string_view name = path.substr(0, slash);
        auto it = std::find_if(at->children.begin(), at->children.end(),
                               [&](const EntityDef& c) { return c.name == name; });
        at = it != at->children.end() ? &*it : nullptr;
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    }
    return at;
}

// Only these two shapes count as hitting parts. A weapon with another kind of collider needs it
// added here and in the trigger check of the parts test.
bool hasCollider(const EntityDef& e) {
    return component(e, "CircleCollider") != nullptr || component(e, "BoxCollider") != nullptr;
}

// Visits the parent before its children and extends the path on the way down, giving for example
// "Whip/Whip2", so that a failure names the exact part.
void forEachEntity(const EntityDef& e, const std::string& path,
                   const std::function<void(const EntityDef&, const std::string&)>& fn) {
    fn(e, path);
    for (const EntityDef& c : e.children)
        forEachEntity(c, path + "/" + c.name, fn);
}

// Gives the value written in the template, or the fallback where the template leaves the field
// out. T is deduced from the fallback and must be exactly the type stored, because std::get throws
// on a mismatch; hence callers pass std::string() or 1.f, not a literal of a nearby type.
template <typename T>
T fieldOf(const EntityDef::ComponentDef& c, std::string_view name, T fallback) {
    for (const auto& [field, value] : c.values) {
        if (field->name == name) return std::get<T>(value);
    }
    return fallback;
}

class WeaponTemplateTest : public ::testing::Test {
protected:
    // The component types are registered before any template is loaded, since definitions refer to
    // their components by registered type.
    void SetUp() override {
        engine::Resources::setRoots({HORDE_CONTENT_DIR});
        registerGameComponents();
        registerBattleComponents();
    }
};

TEST_F(WeaponTemplateTest, EveryWeaponOfTheTableHasItsTemplateAndParts) {
    const int abilityLayer = engine::Layers::id(kAbilityLayer);
    for (const WeaponEntry& weapon : weaponTable()) {
        const std::string name(weapon.className);
        SCOPED_TRACE(name);
        const EntityDef* def = engine::Templates::load(kPrefix + name);
        ASSERT_NE(def, nullptr);
        EXPECT_EQ(def->name, name);
        EXPECT_NE(component(*def, name), nullptr) << "the weapon's own component on the root";
        // This must stop the test, as the find below is dereferenced. A weapon new to the table
        // needs a row in kParts, even an empty one.
        ASSERT_TRUE(kParts.contains(name));
        for (const std::string& part : kParts.find(name)->second)
            EXPECT_NE(child(*def, part), nullptr) << part;
        // Pooled entities wake on their hand-out; the guards are built awake on their owner.
        EXPECT_EQ(def->active, weapon.poolName.empty());

        int hitting = 0;
        // The early return skips only the entity without a collider; the walk still goes on to its
        // children, where a weapon may keep its hitting parts.
        forEachEntity(*def, name, [&](const EntityDef& e, const std::string& path) {
            if (!hasCollider(e)) return;
            EXPECT_TRUE(e.tag == "ability" || e.tag == "ability Multi Hit") << path << " is tagged " << e.tag;
            EXPECT_EQ(e.layer, abilityLayer) << path;
            for (const char* kind : {"CircleCollider", "BoxCollider"}) {
                if (const auto* c = component(e, kind)) {
                    // The fallback is false, so a collider that does not state isTrigger fails.
                    EXPECT_TRUE(fieldOf(*c, "isTrigger", false)) << path;
                }
            }
            ++hitting;
        });
        EXPECT_GE(hitting, 1) << "no collider a monster would take as a hit";
    }
}

TEST_F(WeaponTemplateTest, TheDoodlesAttackAnAreaAndTheHatchetsFall) {
    for (const char* name : {"Doodle", "DoodleS"}) {
        SCOPED_TRACE(name);
        const EntityDef* def = engine::Templates::load(kPrefix + name);
        ASSERT_NE(def, nullptr);
        EXPECT_EQ(def->tag, "ability Multi Hit");
        EXPECT_NE(component(*def, "CircleCollider"), nullptr) << "the area";
        // Stops the test when there are no children, because front() on an empty list is
        // undefined.
        ASSERT_FALSE(def->children.empty()) << "the first child is the area effect";
        EXPECT_NE(component(def->children.front(), "Sprite"), nullptr);
        const auto* animator = component(*def, "Animator");
        ASSERT_NE(animator, nullptr);
        // Each entry is a rule written as text, and only its start is compared: any threshold
        // after "isAttack>" will do.
        const auto bools = fieldOf(*animator, "bools", std::vector<std::string>{});
        EXPECT_TRUE(std::any_of(bools.begin(), bools.end(),
                                [](const std::string& rule) { return rule.starts_with("isAttack>"); }));
        const auto* body = component(*def, "Rigidbody");
        ASSERT_NE(body, nullptr);
        // An unstated body type reads as an empty string and fails, so the template has to name
        // it.
        EXPECT_EQ(fieldOf(*body, "bodyType", std::string()), "Dynamic");  // tossed by an impulse
    }
    for (const char* name : {"Hatchet", "HatchetS"}) {
        SCOPED_TRACE(name);
        const EntityDef* def = engine::Templates::load(kPrefix + name);
        ASSERT_NE(def, nullptr);
        const auto* body = component(*def, "Rigidbody");
        ASSERT_NE(body, nullptr);
        EXPECT_EQ(fieldOf(*body, "bodyType", std::string()), "Dynamic");
        EXPECT_GT(fieldOf(*body, "gravityScale", 1.f), 0.f);
        EXPECT_FALSE(fieldOf(*body, "freezeRotation", false)) << "it spins";
    }
    // The gravity scale multiplies the world's gravity, so a positive scale makes a hatchet fall
    // only while the world pulls downwards.
    EXPECT_LT(makeBattlePhysics()->settings().gravity.y, 0.f);
}

// Checks the throw by numbers. To be back after 2.5 s, a hatchet thrown at 28 needs a pull of 2 *
// 28 / 2.5 = 22.4, which puts its peak at 28 * 28 / (2 * 22.4) = 17.5, clear of the 10 asked for.
// It lands at about 28 units a second, so the tolerance of 3 allows roughly a tenth of a second.
// Changing gravity, the scale or the life can break this balance.
TEST_F(WeaponTemplateTest, AThrownHatchetFallsBackWithinItsLifeWhileShotsStayPut) {
    engine::App app;
    auto physics = makeBattlePhysics();
    app.addSystem(physics.get());
    engine::Entity* hatchet = engine::Templates::instantiate(kPrefix + "Hatchet");
    engine::Entity* staff = engine::Templates::instantiate(kPrefix + "Staff");
    ASSERT_NE(hatchet, nullptr);
    ASSERT_NE(staff, nullptr);
    // Pooled weapons' templates load inactive, so both are switched on here, as no pool hands them
    // out.
    hatchet->setActive(true);
    staff->setActive(true);
    // The table's hatchet: thrown up at 28 units a second, living 2.5 s.
    hatchet->getComponent<engine::Rigidbody>()->setVelocity({0.f, 28.f});
    float highest = 0.f;
    // 125 fixed steps of 0.02 s make the 2.5 s of life. The height is sampled after each step
    // because the final position says nothing about the peak.
    for (int step = 0; step < 125; ++step) {
        app.runFrames(1, engine::Time::kFixedDeltaTime);
        highest = std::max(highest, hatchet->position().y);
    }
    EXPECT_GT(highest, 10.f) << "it rises well above the owner";
    EXPECT_NEAR(hatchet->position().y, 0.f, 3.f) << "and is back down by the end of its life";
    EXPECT_EQ(staff->position(), engine::Vec3{}) << "a shot without a gravity scale does not fall";
}

TEST_F(WeaponTemplateTest, EveryPoolAndGuardPathIsAWeaponTemplate) {
    for (const WeaponEntry& weapon : weaponTable()) {
        if (weapon.poolName.empty()) continue;
        auto pool = std::find_if(kNamedPools.begin(), kNamedPools.end(),
                                 [&](const NamedPoolEntry& p) { return p.name == weapon.poolName; });
        // Stops before the pool entry is dereferenced when no pool carries the weapon's name.
        ASSERT_NE(pool, kNamedPools.end()) << weapon.poolName;
        EXPECT_EQ(pool->path, kPrefix + std::string(weapon.className));
    }
    auto text = engine::Resources::readText(std::string(tableFile<AbilityClass>));
    ASSERT_TRUE(text);
    auto table = parseTable<AbilityClass>(*text, tableFile<AbilityClass>);
    ASSERT_TRUE(table);
    // Checked from the data side: each record must have a weapon entry, or the game could offer an
    // ability that nothing can fire. Entries without a record are not looked for.
    for (const AbilityClass& record : table.value())
        EXPECT_NE(weaponEntry(record.id), nullptr) << "abilityDB id " << record.id << " has no weapon";
}

TEST_F(WeaponTemplateTest, WeaponsMeetMonstersAndBreakablesOnly) {
    auto physics = makeBattlePhysics();
    const engine::LayerMatrix& layers = physics->layers();
    const int ability = engine::Layers::id(kAbilityLayer);
    EXPECT_TRUE(layers.reports(ability, engine::Layers::id(kMonsterLayer)));
    EXPECT_TRUE(layers.reports(ability, engine::Layers::id(kGoodsLayer)));
    // The ability layer is in this list itself, so weapons do not meet one another either. A layer
    // added to the game later has to be added here to be covered.
    for (const char* other : {kHeroLayer, kPartnerLayer, kPropLayer, kGroundLayer, kAbilityLayer})
        EXPECT_FALSE(layers.reports(ability, engine::Layers::id(other))) << other;
}

}  // namespace
}  // namespace game
