/*
 * Checks the overlap and cast queries of the physics world against a small fixed scene. The
 * scene's constructor places three monster circles, a turned box, a circle whose collider is
 * shifted and a trigger zone, then hands their transforms to physics so that tests can query
 * without stepping. The two table-driven tests compare the names found, order included, so both
 * the set and the order of results are pinned. The remaining two change a collider first; only the
 * resize has a step between the change and the query.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Layers.h"
#include "tests/engine/physics/PhysicsFixture.h"

namespace engine {
namespace {

using Queries = physics_testing::PhysicsTest;

std::vector<std::string> names(const std::vector<Collider*>& found) {
    std::vector<std::string> out;
    for (Collider* c : found)
        out.push_back(c->entity().name());
    return out;
}

std::vector<std::string> names(const std::vector<CastHit>& hits) {
    std::vector<std::string> out;
    for (const CastHit& h : hits)
        out.push_back(h.entity->name());
    return out;
}

using Names = std::vector<std::string>;

class QueryScene : public Queries {
protected:
    QueryScene() {
        int monster = Layers::id("Monster");
        // Added out of their left-to-right order, so that the order of results shows.
        for (const char* name : {"m3", "m1", "m2"}) {
            // The digit in the name gives the place: m1 lands at x = 3, m2 at 6 and m3 at 9, each
            // reaching 0.5 to either side. The expected names and distances below rest on these
            // numbers.
            float x = static_cast<float>(name[1] - '0') * 3.f;
            circle(name, {x, 0.f}, 0.5f)->setLayer(monster);
        }
        Entity* tilted = box("tilted", {0.f, 6.f}, {4.f, 0.5f}, BodyType::Static);
        tilted->setLocalRotation(45.f);
        Entity* offset = circle("offset", {20.f, 0.f}, 0.5f, BodyType::Static);
        offset->getComponent<CircleCollider>()->offset = {0.f, 5.f};
        circle("zone", {3.f, 0.f}, 2.f, BodyType::Static, true);
        // The tests on this scene run no step before they query, so the placement above has to
        // reach physics here.
        physics.syncTransforms();
    }
    uint32_t monsters = Layers::mask("Monster");
};

TEST_F(QueryScene, OverlapsFindShapesWhereTheyAre) {
    struct Case {
        const char* what;
        bool box;
        Vec2 center;
        Vec2 size;  // box size, or (radius, 0)
        float degrees;
        uint32_t mask;
        bool triggers;
        Names expected;
    };
    // The first circle spans x from 3.3 to 5.7, so it touches m1 (up to 3.5) and m2 (from 5.5) but
    // not m3. The tilted box's bounds reach about 1.59 from its centre on each axis, so (1.2, 4.8)
    // is inside them yet about 1.7 from its long axis. Turned by 90 degrees, the thin box covers
    // only x from 5.9 to 6.1.
    const Case cases[] = {
        {"circle over two monsters and the zone, by registration",
         false,
         {4.5f, 0.f},
         {1.2f, 0.f},
         0.f,
         kAllLayers,
         true,
         {"m1", "m2", "zone"}},
        {"without triggers", false, {4.5f, 0.f}, {1.2f, 0.f}, 0.f, kAllLayers, false, {"m1", "m2"}},
        {"monster layer only (mask 0 here)", false, {3.f, 0.f}, {5.f, 0.f}, 0.f, 0u, true, {"m1", "m2"}},
        {"offset collider at its offset", false, {20.f, 5.f}, {0.1f, 0.f}, 0.f, kAllLayers, true, {"offset"}},
        {"not at its entity", false, {20.f, 0.f}, {0.1f, 0.f}, 0.f, kAllLayers, true, {}},
        {"on the tilted box's diagonal", false, {1.2f, 7.2f}, {0.1f, 0.f}, 0.f, kAllLayers, true, {"tilted"}},
        {"off it, inside its bounds", false, {1.2f, 4.8f}, {0.1f, 0.f}, 0.f, kAllLayers, true, {}},
        {"box over all three", true, {6.f, 0.f}, {7.2f, 1.f}, 0.f, kAllLayers, false, {"m3", "m1", "m2"}},
        {"turned box misses them", true, {6.f, 0.f}, {7.2f, 0.2f}, 90.f, kAllLayers, false, {"m2"}},
    };
    // Shared by the cases: an empty result expected after a full one holds only if each query
    // replaces the old contents.
    std::vector<Collider*> found;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        uint32_t mask = c.mask == 0u ? monsters : c.mask;
        if (c.box) {
            physics.overlapBox(c.center, c.size, c.degrees, mask, found, c.triggers);
        } else {
            physics.overlapCircle(c.center, c.size.x, mask, found, c.triggers);
        }
        EXPECT_EQ(names(found), c.expected);
    }
}

TEST_F(QueryScene, CircleCastsWithAndWithoutALimit) {
    struct Case {
        const char* what;
        Vec2 origin;
        Vec2 direction;
        float maxDistance;
        Names expected;
        float firstDistance;
    };
    // Two circles of radius 0.5 touch when their centres are 1 apart, so m1, 8 away, is hit at
    // distance 7. m2 is hit at 10, which is why a limit of 8 leaves m1 alone and 6.9 leaves
    // nothing.
    const Case cases[] = {
        {"along +x without a limit, nearest first",
         {-5.f, 0.f},
         {1.f, 0.f},
         kUnlimited,
         {"m1", "m2", "m3"},
         5.f + 3.f - 1.f},
        {"limited to the first", {-5.f, 0.f}, {1.f, 0.f}, 8.f, {"m1"}, 7.f},
        {"too short", {-5.f, 0.f}, {1.f, 0.f}, 6.9f, {}, 0.f},
        {"zero direction: what it overlaps", {6.f, 0.f}, {0.f, 0.f}, 0.f, {"m2"}, 0.f},
        {"zero distance: the same", {6.5f, 0.f}, {0.f, 1.f}, 0.f, {"m2"}, 0.f},
        {"away from them", {-5.f, 0.f}, {-1.f, 0.f}, kUnlimited, {}, 0.f},
    };
    std::vector<CastHit> hits;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        physics.circleCastAll(c.origin, 0.5f, c.direction, c.maxDistance, monsters, hits);
        EXPECT_EQ(names(hits), c.expected);
        if (!hits.empty()) {
            EXPECT_NEAR(hits.front().distance, c.firstDistance, 1e-3f);
        }
    }
    CastHit first;
    ASSERT_TRUE(physics.circleCast({-5.f, 0.f}, 0.5f, {1.f, 0.f}, kUnlimited, monsters, first));
    EXPECT_EQ(first.entity->name(), "m1");
    // The contact lies on m1's near side, 3 - 0.5, and the normal points back against the cast.
    EXPECT_NEAR(first.point.x, 2.5f, 1e-3f);
    EXPECT_NEAR(first.normal.x, -1.f, 1e-3f);
}

TEST_F(QueryScene, DisabledAndDeactivatedCollidersAreNotFound) {
    std::vector<Collider*> found;
    world.find("m1")->getComponent<Collider>()->setEnabled(false);
    world.find("m2")->setActive(false);
    // The circle spans x from -4 to 16 and so covers all three monsters. No step precedes it: both
    // ways of switching off must count at once.
    physics.overlapCircle({6.f, 0.f}, 10.f, monsters, found);
    EXPECT_EQ(names(found), (Names{"m3"}));
}

TEST_F(Queries, AResizedColliderIsFoundAtItsNewSizeAfterTheNextStep) {
    Entity* pickup = circle("pickup", {0.f, 0.f}, 1.f, BodyType::Static, true);
    std::vector<Collider*> found;
    step();
    // The query circle's near edge is at x = 2.4, outside radius 1 but inside radius 3.
    EXPECT_EQ(physics.overlapCircle({2.5f, 0.f}, 0.1f, kAllLayers, found), 0u);
    pickup->getComponent<CircleCollider>()->radius = 3.f;
    step();
    EXPECT_EQ(physics.overlapCircle({2.5f, 0.f}, 0.1f, kAllLayers, found), 1u);
}

}  // namespace
}  // namespace engine
