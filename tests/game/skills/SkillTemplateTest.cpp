/*
 * Checks the skill prefabs as loaded data, without building a world or firing anything. Each test
 * loads templates and looks through their component lists, tags, layers and named children. A
 * recursive walk applies the rules for damaging parts and counts them, and its caller uses the
 * count to tell contact skills from those that search an area. The last test only asks that the
 * picture sources can be located.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Layers.h"
#include "engine/core/Resources.h"
#include "engine/core/Template.h"
#include "engine/physics/Collider.h"
#include "engine/render/Sprite.h"
#include "game/GameComponents.h"
#include "game/skills/GenSkill.h"
#include "game/skills/Skill.h"
#include "game/skills/SkillCat.h"

namespace game {
namespace {

class SkillTemplateTest : public ::testing::Test {
protected:
    // The checks compare component type names read from the loaded definitions, so the game's
    // components are registered before any template is loaded.
    void SetUp() override {
        engine::Resources::setRoots({HORDE_CONTENT_DIR});
        registerGameComponents();
    }

    // A failed load is recorded here but does not end the test, since gtest's ASSERT macros cannot
    // be used in a function that returns a value. Callers therefore assert on the result before
    // they dereference it.
    static const engine::EntityDef* load(const std::string& path) {
        const engine::EntityDef* def = engine::Templates::load(path);
        EXPECT_NE(def, nullptr) << path;
        return def;
    }

    // Compares the whole type name and looks only at this entity's own components, so "Skill" does
    // not match a GenSkill, nor a Skill on a child.
    static bool has(const engine::EntityDef& def, const std::string& type) {
        for (const auto& c : def.components) {
            if (c.type->name == type) return true;
        }
        return false;
    }

    static bool hasCollider(const engine::EntityDef& def) {
        return has(def, "BoxCollider") || has(def, "CircleCollider");
    }

    // Searches direct children only, so a deeper part takes one call per level, as with the
    // hatchet and then its fire. The result points into the parent's definition and is not a copy.
    static const engine::EntityDef* child(const engine::EntityDef& def, const std::string& name) {
        for (const auto& c : def.children) {
            if (c.name == name) return &c;
        }
        return nullptr;
    }

    // Walks the tree: every part that hurts (a GenSkill) is tagged "skill", has a trigger and lies on
    // the layer that meets monsters; every collider lies on that layer too.
    static void checkParts(const engine::EntityDef& def, const std::string& where, int& damaging) {
        int ability = engine::Layers::id("Ability");
        if (has(def, "GenSkill")) {
            ++damaging;
            EXPECT_EQ(def.tag, "skill") << where;
            EXPECT_TRUE(hasCollider(def)) << where;
        }
        if (hasCollider(def)) {
            EXPECT_EQ(def.layer, ability) << where;
        }
        // The same counter goes down the whole tree, so the caller must start it at 0. The path
        // grows by one name per level, for example Prefabs/Skill/skill3/fire0, so that a failure
        // names the exact part.
        for (const auto& c : def.children)
            checkParts(c, where + "/" + c.name, damaging);
    }
};

TEST_F(SkillTemplateTest, EverySkillTemplateHasItsSkillAndDamagingParts) {
    for (int id = 1; id <= 10; ++id) {
        const std::string path = "Prefabs/Skill/skill" + std::to_string(id);
        const engine::EntityDef* def = load(path);
        ASSERT_NE(def, nullptr);
        EXPECT_TRUE(has(*def, "Skill")) << path;
        EXPECT_FALSE(def->active) << path;  // made hidden, shown at the first firing
        int damaging = 0;
        checkParts(*def, path, damaging);
        // Skill 2 and skill 5 hit by searching the area around them; the others by contact.
        if (id == 2 || id == 5) {
            // The count must be exactly zero here, so a GenSkill added anywhere in these two trees
            // fails the test. For the other skills one such part is enough.
            EXPECT_EQ(damaging, 0) << path;
        } else {
            EXPECT_GT(damaging, 0) << path;
        }
    }
}

TEST_F(SkillTemplateTest, TheNamedChildrenAreThere) {
    const engine::EntityDef* cats = load("Prefabs/Skill/skill3");
    ASSERT_NE(cats, nullptr);
    // Numbering starts at 0, and each yan needs a fire with the same number, so raising kCats
    // means adding both children to the template.
    for (int i = 0; i < Skill::kCats; ++i) {
        const engine::EntityDef* cat = child(*cats, "yan" + std::to_string(i));
        ASSERT_NE(cat, nullptr) << i;
        EXPECT_TRUE(has(*cat, "SkillCat"));
        EXPECT_TRUE(hasCollider(*cat));
        const engine::EntityDef* fire = child(*cats, "fire" + std::to_string(i));
        ASSERT_NE(fire, nullptr) << i;
        EXPECT_TRUE(has(*fire, "GenSkill"));
        EXPECT_TRUE(has(*fire, "Animator"));
    }
    const engine::EntityDef* balls = load("Prefabs/Skill/skill7");
    ASSERT_NE(balls, nullptr);
    // EXPECT lets one run report each missing ball. The asserts around it stop at once because
    // later lines dereference what they check.
    for (int i = 0; i < Skill::kBalls; ++i)
        EXPECT_NE(child(*balls, "ball" + std::to_string(i)), nullptr) << i;
    const engine::EntityDef* rain = load("Prefabs/Skill/skill5");
    ASSERT_NE(rain, nullptr);
    const engine::EntityDef* lay = child(*rain, "arrowLay");
    ASSERT_NE(lay, nullptr);
    EXPECT_FALSE(lay->children.empty());
    const engine::EntityDef* axe = load("Prefabs/Skill/skill6");
    ASSERT_NE(axe, nullptr);
    const engine::EntityDef* hatchet = child(*axe, "hatchet");
    ASSERT_NE(hatchet, nullptr);
    EXPECT_TRUE(has(*hatchet, "Animator"));
    // The fire hangs under the hatchet and not under the root, so it is looked up from there.
    ASSERT_NE(child(*hatchet, "fire"), nullptr);
    EXPECT_TRUE(has(*child(*hatchet, "fire"), "Animator"));
}

// The pepper holds its Skill, GenSkill and box together on the root entity, so the root is checked
// directly instead of walking the tree.
TEST_F(SkillTemplateTest, ThePepperIsASkillOnTheWeaponsLayer) {
    const engine::EntityDef* pepper = load("Prefabs/Prop/pepper");
    ASSERT_NE(pepper, nullptr);
    EXPECT_TRUE(has(*pepper, "Skill"));
    EXPECT_TRUE(has(*pepper, "GenSkill"));
    EXPECT_TRUE(has(*pepper, "BoxCollider"));
    EXPECT_EQ(pepper->tag, "skill");
    EXPECT_EQ(pepper->layer, engine::Layers::id("Ability"));
}

TEST_F(SkillTemplateTest, EverySkillPictureIsDrawn) {
    // The list is kept by hand, so a new picture is not covered until its name is added.
    for (const char* name :
         {"sword", "iceCrystal", "iceBurst", "cat", "fire", "fireEnd", "blade", "bladeRing", "arrow",
          "rainMark", "hatchet", "hatchetFire", "ball", "petal", "sweep", "vortex", "pepperFlame"}) {
        const std::string source = std::string("art/Sprite2D/Skill_Spr/") + name + ".spr";
        EXPECT_TRUE(engine::Resources::locate(source)) << source;
    }
}

}  // namespace
}  // namespace game
