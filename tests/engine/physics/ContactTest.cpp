#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Layers.h"
#include "tests/engine/physics/PhysicsFixture.h"

namespace engine {
namespace {

using physics_testing::at;
using physics_testing::bodyOf;
using physics_testing::ContactLog;
using Contacts = physics_testing::PhysicsTest;

using Journal = std::vector<std::string>;

TEST_F(Contacts, TriggerEnterStayExitReachBothSidesInOrder) {
    Entity* pickup = circle("pickup", {0.f, 0.f}, 1.f, BodyType::Static, true);
    Entity* hero = circle("hero", {-3.05f, 0.f}, 0.5f, BodyType::Kinematic);
    log(pickup);
    log(hero);
    bodyOf(hero).setVelocity({5.f, 0.f});  // 0.1 per step: touching from x = -1.5 to 1.5

    step(15);
    EXPECT_TRUE(journal.empty());
    step();
    ASSERT_EQ(journal, (Journal{"pickup.onTriggerEnter(hero)", "hero.onTriggerEnter(pickup)"}));

    journal.clear();
    step(3);
    EXPECT_EQ(journal, (Journal{"pickup.onTriggerStay(hero)", "hero.onTriggerStay(pickup)",
                                "pickup.onTriggerStay(hero)", "hero.onTriggerStay(pickup)",
                                "pickup.onTriggerStay(hero)", "hero.onTriggerStay(pickup)"}));

    // Steps 20 to 45 touch, step 46 does not.
    journal.clear();
    step(40);
    EXPECT_EQ(count("hero.onTriggerStay(pickup)"), 26);
    EXPECT_EQ(count("pickup.onTriggerStay(hero)"), 26);
    EXPECT_EQ(count("pickup.onTriggerExit(hero)"), 1);
    EXPECT_EQ(count("hero.onTriggerExit(pickup)"), 1);
    EXPECT_EQ(count("pickup.onTriggerEnter(hero)"), 0);
    EXPECT_EQ(journal.back(), "hero.onTriggerExit(pickup)");
}

TEST_F(Contacts, CollisionsReportEnterStayExitOnBothSides) {
    Entity* wall = box("wall", {0.f, 0.f}, {1.f, 4.f}, BodyType::Static);
    Entity* crate = box("crate", {-2.f, 0.f}, {1.f, 1.f});
    log(wall);
    log(crate);
    bodyOf(crate).setVelocity({5.f, 0.f});
    step(12);
    EXPECT_EQ(count("wall.onCollisionEnter(crate)"), 1);
    EXPECT_EQ(count("crate.onCollisionEnter(wall)"), 1);
    EXPECT_LT(at(crate).x, -1.f + 0.01f);                 // stopped at the wall
    EXPECT_NEAR(bodyOf(crate).velocity().x, 0.f, 1e-4f);  // its push into the wall is gone

    // It keeps pressing: stays every step.
    journal.clear();
    for (int i = 0; i < 5; ++i) {
        bodyOf(crate).setVelocity({5.f, 0.f});
        step();
    }
    EXPECT_EQ(count("wall.onCollisionStay(crate)"), 5);
    EXPECT_EQ(count("crate.onCollisionStay(wall)"), 5);

    // Resting against it without pushing still touches.
    journal.clear();
    step(3);
    EXPECT_EQ(count("crate.onCollisionStay(wall)"), 3);

    journal.clear();
    bodyOf(crate).setVelocity({-5.f, 0.f});
    step(3);
    EXPECT_EQ(count("wall.onCollisionExit(crate)"), 1);
    EXPECT_EQ(count("crate.onCollisionExit(wall)"), 1);
    EXPECT_EQ(count("crate.onTriggerExit(wall)"), 0);
}

TEST_F(Contacts, TriggersAndCollisionsStayApart) {
    Entity* zone = circle("zone", {0.f, 0.f}, 2.f, BodyType::Static, true);
    Entity* a = circle("a", {0.f, 0.f}, 0.5f);
    Entity* b = circle("b", {0.8f, 0.f}, 0.5f);
    log(zone);
    log(a);
    log(b);
    step();
    EXPECT_EQ(count("a.onTriggerEnter(zone)"), 1);
    EXPECT_EQ(count("a.onCollisionEnter(b)"), 1);
    EXPECT_EQ(count("b.onCollisionEnter(a)"), 1);
    EXPECT_EQ(count("zone.onCollisionEnter(a)"), 0);
    EXPECT_EQ(count("a.onTriggerEnter(b)"), 0);
    // The trigger pushed nothing; the two solid circles pushed each other apart.
    EXPECT_GE((at(b) - at(a)).length(), 1.f - 0.02f);
}

TEST_F(Contacts, LayerMatrixSaysWhoPushesAndWhoReports) {
    int monster = Layers::id("Monster");
    physics.layers().setReporting(monster, monster, false);
    Entity* m1 = box("m1", {0.f, 0.f}, {1.f, 1.f});
    Entity* m2 = box("m2", {0.5f, 0.f}, {1.f, 1.f});
    Entity* hero = circle("hero", {-0.9f, 0.f}, 0.5f, BodyType::Kinematic);
    m1->setLayer(monster);
    m2->setLayer(monster);
    log(m1);
    log(m2);
    log(hero);
    step(5);
    // Monsters push each other but say nothing to each other; the hero hears of the one it touches.
    EXPECT_GE(at(m2).x - at(m1).x, 1.f - 0.02f);
    EXPECT_EQ(count("m1.onCollisionEnter(m2)"), 0);
    EXPECT_EQ(count("m2.onCollisionEnter(m1)"), 0);
    EXPECT_EQ(count("hero.onCollisionEnter(m1)"), 1);
    EXPECT_EQ(count("m1.onCollisionEnter(hero)"), 1);

    // No collision between the layers: the pair neither pushes nor reports.
    journal.clear();
    physics.layers().setCollision(monster, 0, false);
    physics.layers().setReporting(monster, 0, false);
    step();
    EXPECT_EQ(count("hero.onCollisionExit(m1)"), 1);
    Entity* ghost = circle("ghost", at(m2), 0.5f, BodyType::Kinematic);
    log(ghost);
    Vec2 before = at(m2);
    step(3);
    EXPECT_NEAR(at(m2).x, before.x, 1e-3f);
    EXPECT_EQ(count("ghost.onCollisionEnter(m2)"), 0);

    // Reporting without pushing: overlapping, and told so.
    physics.layers().setReporting(monster, 0, true);
    step();
    EXPECT_NEAR(at(m2).x, before.x, 1e-3f);
    EXPECT_EQ(count("ghost.onCollisionEnter(m2)"), 1);
    EXPECT_EQ(count("m2.onCollisionEnter(ghost)"), 1);
}

TEST_F(Contacts, TriggerLayersFollowTheReportTable) {
    int monster = Layers::id("Monster");
    int ability = Layers::id("Ability");
    physics.layers().setReporting(monster, monster, false);
    Entity* m1 = box("m1", {0.f, 0.f}, {1.f, 1.f});
    Entity* m2 = box("m2", {5.f, 0.f}, {1.f, 1.f});
    Entity* sense = circle("sense", {0.f, 0.f}, 1.f, BodyType::Static, true);
    Entity* blade = circle("blade", {5.f, 0.f}, 1.f, BodyType::Static, true);
    m1->setLayer(monster);
    m2->setLayer(monster);
    sense->setLayer(monster);
    blade->setLayer(ability);
    log(m1);
    log(m2);
    step();
    EXPECT_EQ(count("m1.onTriggerEnter(sense)"), 0);
    EXPECT_EQ(count("m2.onTriggerEnter(blade)"), 1);
}

// A layer of pickups far outnumbering the one layer it reports with: the few look for the many. The
// hero, walking over them, hears of exactly the pickups its circle touches, step by step, as it would of
// a handful; the monsters pushing among them hear nothing of them and still push each other.
TEST_F(Contacts, CrowdedTriggerLayersReachTheFewTheyReportWith) {
    const int hero = Layers::id("Hero");
    const int pickups = Layers::id("Prop");
    for (int other = 0; other < Layers::kCount; ++other)
        physics.layers().setReporting(pickups, other, other == hero);
    for (int count : {8, 200}) {  // a handful, then a crowd
        journal.clear();
        std::vector<Entity*> made;
        for (int i = 0; i < count; ++i) {
            Entity* p =
                circle("p" + std::to_string(i), {static_cast<float>(i % 20), static_cast<float>(i / 20)},
                       0.3f, BodyType::Kinematic, true);
            p->setLayer(pickups);
            made.push_back(p);
        }
        Entity* walker = circle("hero", {-2.f, 0.45f}, 1.2f, BodyType::Kinematic);  // never just touching
        walker->setLayer(hero);
        log(walker);
        Entity* m1 = box("m1", {3.f, 3.f}, {1.f, 1.f});  // among pickups, out of the hero's way
        Entity* m2 = box("m2", {3.5f, 3.f}, {1.f, 1.f});
        log(m1);
        made.insert(made.end(), {walker, m1, m2});
        bodyOf(walker).setVelocity({10.f, 0.f});  // 0.2 a step
        for (int s = 0; s < 60; ++s) {
            journal.clear();
            step();
            long touching = 0;
            for (int i = 0; i < count; ++i)
                touching += (at(made[static_cast<size_t>(i)]) - at(walker)).length() < 1.5f ? 1 : 0;
            long told = 0;
            for (const auto& entry : journal) {
                told +=
                    entry.starts_with("hero.onTriggerEnter(p") || entry.starts_with("hero.onTriggerStay(p")
                        ? 1
                        : 0;
                EXPECT_FALSE(entry.starts_with("m1.onTrigger")) << entry;
            }
            ASSERT_EQ(told, touching) << count << " pickups, step " << s;
        }
        EXPECT_GE(at(m2).x - at(m1).x, 1.f - 0.02f);
        for (Entity* e : made)
            e->destroy();
        app.frame(physics_testing::kStep);  // the destroyed go at the end of a frame
    }
}

TEST_F(Contacts, DisablingAColliderEndsItsContactsAtOnce) {
    Entity* pickup = circle("pickup", {0.f, 0.f}, 1.f, BodyType::Static, true);
    Entity* hero = circle("hero", {0.5f, 0.f}, 0.5f, BodyType::Kinematic);
    log(pickup);
    log(hero);
    step(2);
    journal.clear();
    pickup->getComponent<CircleCollider>()->setEnabled(false);
    // Before any further step, on both sides (the pickup's entity is still active).
    EXPECT_EQ(journal, (Journal{"pickup.onTriggerExit(hero)", "hero.onTriggerExit(pickup)"}));
    journal.clear();
    step(3);
    EXPECT_TRUE(journal.empty());
    pickup->getComponent<CircleCollider>()->setEnabled(true);
    step();
    EXPECT_EQ(journal, (Journal{"pickup.onTriggerEnter(hero)", "hero.onTriggerEnter(pickup)"}));
}

TEST_F(Contacts, DeactivatingAnEntityEndsItsContacts) {
    Entity* monster = box("monster", {0.f, 0.f}, {1.f, 1.f});
    Entity* hero = circle("hero", {0.9f, 0.f}, 0.5f, BodyType::Kinematic);
    log(monster);
    log(hero);
    step(2);
    ASSERT_EQ(count("hero.onCollisionEnter(monster)"), 1);
    journal.clear();
    monster->setActive(false);  // back to its pool
    // Only the side that is still active hears of it.
    EXPECT_EQ(journal, (Journal{"hero.onCollisionExit(monster)"}));
    journal.clear();
    step(2);
    EXPECT_TRUE(journal.empty());
    monster->setActive(true);
    step();
    EXPECT_EQ(count("hero.onCollisionEnter(monster)"), 1);
}

TEST_F(Contacts, DestroyedEntitiesEndTheirContactsAndHearNothingMore) {
    Entity* bullet = circle("bullet", {0.f, 0.f}, 0.3f, BodyType::Kinematic, true);
    Entity* monster = box("monster", {0.f, 0.f}, {1.f, 1.f});
    log(bullet);
    log(monster);
    step();
    ASSERT_EQ(count("monster.onTriggerEnter(bullet)"), 1);
    EntityRef gone = bullet->ref();
    journal.clear();
    bullet->destroy();
    step();  // still there until the end of the frame
    EXPECT_EQ(count("monster.onTriggerStay(bullet)"), 1);
    journal.clear();
    world.endOfFrame();
    EXPECT_FALSE(gone.alive());
    EXPECT_EQ(journal, (Journal{"monster.onTriggerExit(bullet)"}));
    journal.clear();
    step(3);
    EXPECT_TRUE(journal.empty());
}

// Hits back from inside a callback: deactivates whatever it touches first.
class Zapper : public Component {
public:
    void onTriggerEnter(Entity& other) override { other.setActive(false); }
};

TEST_F(Contacts, ACallbackMayEndContactsThatAreStillToBeDelivered) {
    Entity* zap = circle("zap", {0.f, 0.f}, 1.f, BodyType::Static, true);
    zap->addComponent<Zapper>();
    log(zap);
    Entity* a = circle("a", {0.2f, 0.f}, 0.3f, BodyType::Kinematic);
    Entity* b = circle("b", {-0.2f, 0.f}, 0.3f, BodyType::Kinematic);
    log(a);
    log(b);
    step();
    // The zap deactivated `a` during its first enter: `a` neither heard its own enter nor anything after,
    // and the zap got the exit straight after the enter that caused it.
    EXPECT_EQ(journal, (Journal{"zap.onTriggerEnter(a)", "zap.onTriggerExit(a)", "zap.onTriggerEnter(b)",
                                "zap.onTriggerExit(b)"}));
    journal.clear();
    step(2);
    EXPECT_TRUE(journal.empty());
}

TEST_F(Contacts, ResizingAColliderStartsAndEndsContacts) {
    Entity* pickup = circle("pickup", {0.f, 0.f}, 1.f, BodyType::Static, true);
    Entity* hero = circle("hero", {3.f, 0.f}, 0.5f, BodyType::Kinematic);
    log(pickup);
    log(hero);
    step();
    EXPECT_TRUE(journal.empty());
    pickup->getComponent<CircleCollider>()->radius = 3.f;  // the pick-up talent
    step();
    EXPECT_EQ(count("hero.onTriggerEnter(pickup)"), 1);
    pickup->getComponent<CircleCollider>()->radius = 1.f;
    step();
    EXPECT_EQ(count("hero.onTriggerExit(pickup)"), 1);
    EXPECT_EQ(count("pickup.onTriggerExit(hero)"), 1);
}

TEST_F(Contacts, TurningIntoATriggerSwitchesTheKindOfContact) {
    Entity* a = box("a", {0.f, 0.f}, {1.f, 1.f}, BodyType::Kinematic);
    Entity* b = box("b", {0.8f, 0.f}, {1.f, 1.f});
    log(a);
    step();
    EXPECT_EQ(count("a.onCollisionEnter(b)"), 1);
    a->getComponent<BoxCollider>()->isTrigger = true;
    bodyOf(b).setPosition({0.5f, 0.f});
    step();
    EXPECT_EQ(count("a.onCollisionExit(b)"), 1);
    EXPECT_EQ(count("a.onTriggerEnter(b)"), 1);
}

TEST_F(Contacts, AColliderBelowItsBodyTellsBothEntities) {
    Entity* hero = make("hero", {0.f, 0.f}, BodyType::Kinematic);
    Entity* feet = hero->createChild("feet");
    feet->addComponent<CircleCollider>().radius = 0.5f;
    Entity* tile = box("tile", {0.f, 0.f}, {4.f, 4.f}, BodyType::Static, true);
    log(hero);
    log(feet);
    log(tile);
    step();
    EXPECT_EQ(journal, (Journal{"feet.onTriggerEnter(tile)", "hero.onTriggerEnter(tile)",
                                "tile.onTriggerEnter(feet)"}));
    EXPECT_EQ(feet->getComponent<CircleCollider>()->attachedRigidbody(), hero->getComponent<Rigidbody>());
}

// A lash: a trigger box on a child beside a kinematic root, mirrored by a negative x scale of the root,
// switched on over a monster that already stands there.
TEST_F(Contacts, AMirroredChildTriggerSwitchedOnOverAMonsterLiesOnItsSideAndTellsTheEnter) {
    struct Case {
        float scaleX;
        float scaleY;
    };
    const Case cases[] = {{1.f, 1.f}, {-1.f, 1.f}, {1.3225f, 1.3225f}, {-1.3225f, 1.3225f}};
    float y = 0.f;  // each case far from the others
    for (Case c : cases) {
        SCOPED_TRACE(c.scaleX);
        y += 100.f;
        journal.clear();
        Entity* lash = make("lash", {10.f, y}, BodyType::Kinematic);
        lash->setLocalScale({c.scaleX, c.scaleY});
        Entity* blade = lash->createChild("blade");
        blade->setLocalPosition({3.f, 0.f, 0.f});
        auto& box = blade->addComponent<BoxCollider>();
        box.size = {6.f, 1.6f};
        box.isTrigger = true;
        lash->setActive(false);
        const float side = c.scaleX > 0.f ? 1.f : -1.f;
        Entity* struck = circle("struck", {10.f + side * 5.5f * c.scaleY, y}, 0.5f);
        Entity* spared = circle("spared", {10.f - side * 2.f, y}, 0.5f);
        log(struck);
        log(spared);
        step();
        lash->setActive(true);
        step();
        const physics::Aabb bounds = box.bounds();
        const float centre = 10.f + side * 3.f * c.scaleY;
        EXPECT_NEAR(bounds.min.x, centre - 3.f * c.scaleY, 1e-4f);
        EXPECT_NEAR(bounds.max.x, centre + 3.f * c.scaleY, 1e-4f);
        EXPECT_NEAR(bounds.min.y, y - 0.8f * c.scaleY, 1e-4f);
        EXPECT_NEAR(bounds.max.y, y + 0.8f * c.scaleY, 1e-4f);
        EXPECT_EQ(journal, (Journal{"struck.onTriggerEnter(blade)"}));
        lash->setActive(false);
        struck->setActive(false);
        spared->setActive(false);
    }
}

TEST_F(Contacts, OnlyEnabledComponentsOfActiveEntitiesAreCalled) {
    Entity* pickup = circle("pickup", {0.f, 0.f}, 1.f, BodyType::Static, true);
    Entity* hero = circle("hero", {0.f, 0.f}, 0.5f, BodyType::Kinematic);
    log(pickup).setEnabled(false);
    log(hero, "first");
    log(hero, "second");
    step();
    EXPECT_EQ(journal, (Journal{"first.onTriggerEnter(pickup)", "second.onTriggerEnter(pickup)"}));
}

// Notes its fixed updates in the same journal, to show where the contacts come in a frame.
class Ticker : public Component {
public:
    explicit Ticker(std::vector<std::string>* journal) : journal_(journal) {}
    void fixedUpdate() override { journal_->push_back("fixedUpdate"); }

private:
    std::vector<std::string>* journal_;
};

TEST_F(Contacts, TheAppLoopDeliversContactsAfterFixedUpdate) {
    Entity* pickup = circle("pickup", {0.f, 0.f}, 1.f, BodyType::Static, true);
    Entity* hero = circle("hero", {0.f, 0.f}, 0.5f, BodyType::Kinematic);
    log(hero);
    pickup->addComponent<Ticker>(&journal);
    app.frame(0.02f);
    EXPECT_EQ(journal, (Journal{"fixedUpdate", "hero.onTriggerEnter(pickup)"}));
    // Paused: no step, no contacts.
    journal.clear();
    world.time.timeScale = 0.f;
    app.runFrames(5);
    EXPECT_TRUE(journal.empty());
}

TEST_F(Contacts, DeliveryOrderIsTheSameEveryRun) {
    auto run = [](Journal& out) {
        App app;
        PhysicsWorld physics;
        physics.settings().gravity = {0.f, 0.f};
        std::vector<Entity*> all;
        for (int i = 0; i < 6; ++i) {
            Entity* e = app.world().createEntity("t" + std::to_string(i));
            e->setPosition(Vec2{static_cast<float>(i % 3) * 0.3f, static_cast<float>(i / 3) * 0.3f});
            auto& c = e->addComponent<CircleCollider>();
            c.radius = 0.5f;
            c.isTrigger = i % 2 == 0;
            e->addComponent<Rigidbody>().setBodyType(BodyType::Kinematic);
            e->addComponent<ContactLog>(&out, e->name());
            all.push_back(e);
        }
        physics.step(0.02f);
        all[2]->setActive(false);
        physics.step(0.02f);
    };
    Journal first;
    Journal second;
    run(first);
    run(second);
    EXPECT_FALSE(first.empty());
    EXPECT_EQ(first, second);
}

}  // namespace
}  // namespace engine
