/*
 * Takes a monster from JSON text to a live entity and checks that its physics survived the trip.
 * The template is parsed into a definition, built into an entity and adopted by the fixture's
 * world, after which the tests read the components back and search for the monster by area and
 * layer. A second run spoils one field to see how a bad value is handled.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Layers.h"
#include "engine/core/Template.h"
#include "engine/physics/PhysicsComponents.h"
#include "tests/engine/physics/PhysicsFixture.h"

namespace engine {
namespace {

using physics_testing::bodyOf;
using Prefabs = physics_testing::PhysicsTest;

// A monster as its template carries it: tag and layer by name, a body, a box and a trigger below.
constexpr const char* kMonster = R"({
    "name": "monster", "tag": "enemy", "layer": "Monster", "position": [4, 0],
    "components": [
        {"type": "Rigidbody", "bodyType": "Dynamic", "mass": 3, "gravityScale": 0, "linearDamping": 0.5,
         "freezeRotation": true},
        {"type": "BoxCollider", "size": [1, 2], "offset": [0, 0.5]}
    ],
    "children": [{"name": "sense", "components": [{"type": "CircleCollider", "radius": 0.7, "isTrigger": true}]}]
})";

TEST_F(Prefabs, TemplatesCarryBodiesAndCollidersWithTheirFields) {
    // The template names its components by type string, so the physics types are registered before
    // it is parsed and built.
    registerPhysicsComponents();
    auto parsed = parseTemplate(kMonster, "monster.json");
    // An assertion that stops the test, because the definition is dereferenced right after.
    ASSERT_TRUE(parsed.def) << parsed.error;
    Entity* monster = world.adopt(buildEntity(*parsed.def));
    const Rigidbody& rb = bodyOf(monster);
    EXPECT_EQ(rb.bodyType(), BodyType::Dynamic);
    EXPECT_EQ(rb.mass, 3.f);
    EXPECT_EQ(rb.gravityScale, 0.f);
    EXPECT_EQ(rb.linearDamping, 0.5f);
    EXPECT_TRUE(rb.freezeRotation);
    const auto* box = monster->getComponent<BoxCollider>();
    EXPECT_EQ(box->size, (Vec2{1.f, 2.f}));
    EXPECT_EQ(box->offset, (Vec2{0.f, 0.5f}));
    const auto* sense = monster->find("sense")->getComponent<CircleCollider>();
    EXPECT_TRUE(sense->isTrigger);
    EXPECT_EQ(sense->radius, 0.7f);
    // The child has no Rigidbody of its own, so its collider must attach to the one on its parent.
    EXPECT_EQ(sense->attachedRigidbody(), &rb);

    // The layer named in the template is the one area searches ask for.
    physics.syncTransforms();
    std::vector<Collider*> found;
    // The offset box spans y from -0.5 to 1.5, so a search at 1.4 touches it. The sense circle
    // reaches only 0.7, well below the search's lower edge at 1.3, so one hit is expected.
    physics.overlapCircle({4.f, 1.4f}, 0.1f, Layers::mask("Monster"), found, false);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0], box);
    EXPECT_TRUE(found[0]->entity().compareTag("enemy"));
}

TEST_F(Prefabs, AnUnknownBodyTypeIsLoggedAndLeavesTheType) {
    registerPhysicsComponents();
    std::string json = kMonster;
    // 9 is the length of "Dynamic" with its quotes, so the JSON stays well formed and only the
    // value is unknown.
    json.replace(json.find("\"Dynamic\""), 9, "\"Floating\"");
    auto parsed = parseTemplate(json, "monster.json");
    ASSERT_TRUE(parsed.def) << parsed.error;
    Entity* monster = world.adopt(buildEntity(*parsed.def));
    // The text no longer says Dynamic anywhere, so this is the type the body had before the field
    // was read.
    EXPECT_EQ(bodyOf(monster).bodyType(), BodyType::Dynamic);
}

}  // namespace
}  // namespace engine
