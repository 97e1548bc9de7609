#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <ios>
#include <vector>

#include "engine/core/Layers.h"
#include "engine/physics/NarrowPhase.h"
#include "tests/engine/physics/PhysicsFixture.h"

namespace engine {
namespace {

using physics_testing::at;
using physics_testing::bodyOf;
using physics_testing::kStep;

// A horde converging on one point, as monsters chase the hero: every step each one is moved towards
// the point by code (the game's way) or by its velocity. A world of its own, so that a test can run two.
class CrowdScene {
public:
    enum class Drive { ByCode, ByVelocity };

    CrowdScene() {
        physics.settings().gravity = {0.f, 0.f};
        int monster = Layers::id("Monster");
        physics.layers().setReporting(monster, monster, false);
    }

    Entity* add(Vec2 p, bool box, BodyType type = BodyType::Dynamic) {
        Entity* e = app.world().createEntity("m");
        e->setPosition(p);
        if (box) {
            e->addComponent<BoxCollider>().size = {1.f, 1.f};
        } else {
            e->addComponent<CircleCollider>().radius = 0.5f;
        }
        e->addComponent<Rigidbody>().setBodyType(type);
        return e;
    }

    void spawn(int count, bool boxes, float spacing = 1.3f) {
        int monster = Layers::id("Monster");
        int side = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(count))));
        for (int i = 0; i < count; ++i) {
            // A grid shifted by a fixed pattern, so that no two start lined up.
            float gx = (static_cast<float>(i % side) - side * 0.5f) * spacing;
            float gy = (static_cast<float>(i / side) - side * 0.5f) * spacing;
            float jx = 0.2f * std::sin(static_cast<float>(i) * 12.9898f);
            float jy = 0.2f * std::cos(static_cast<float>(i) * 78.233f);
            Entity* e = add(target + Vec2{gx + jx, gy + jy}, boxes);
            e->setLayer(monster);
            horde.push_back(e);
        }
    }

    void clear() {
        for (Entity* e : horde)
            e->destroy();
        horde.clear();
        app.world().endOfFrame();
    }

    void chase(Drive drive, float speed, int steps) {
        for (int s = 0; s < steps; ++s) {
            for (Entity* e : horde) {
                Vec2 to = target - at(e);
                float len = to.length();
                Vec2 dir = len > 1e-4f ? to / len : Vec2{};
                if (drive == Drive::ByCode) {
                    bodyOf(e).setVelocity({});
                    float move = std::min(len, speed * kStep);
                    bodyOf(e).setPosition(at(e) + dir * move);
                } else {
                    bodyOf(e).setVelocity(dir * speed);
                }
            }
            physics.step(kStep);
        }
    }

    // The deepest overlap between two members of the horde, as the narrow phase measures it.
    float maxOverlap() const {
        std::vector<physics::WorldShape> shapes;
        for (Entity* e : horde) {
            const auto* c = e->getComponent<Collider>();
            shapes.push_back(c->worldShape(at(e), e->rotation(), e->localScale()));
        }
        std::vector<size_t> order(shapes.size());
        for (size_t i = 0; i < order.size(); ++i)
            order[i] = i;
        std::sort(order.begin(), order.end(),
                  [&](size_t a, size_t b) { return shapes[a].center.x < shapes[b].center.x; });
        float worst = 0.f;
        for (size_t i = 0; i < order.size(); ++i) {
            const auto& a = shapes[order[i]];
            for (size_t j = i + 1; j < order.size(); ++j) {
                const auto& b = shapes[order[j]];
                if (b.center.x - a.center.x > 1.5f) break;
                worst = std::max(worst, physics::collide(a, b, 0).depth);
            }
        }
        return worst;
    }

    App app;
    PhysicsWorld physics;
    std::vector<Entity*> horde;
    Vec2 target{3.f, -2.f};
};

class Crowd : public ::testing::Test, public CrowdScene {};
using Drive = CrowdScene::Drive;

// The worst overlap left after any step of a horde pressing on one point, once it has piled up. The
// bodies are one unit across; what is left is a few hundredths in most steps, more now and then where
// arrivals wedge into the pile's rim.
TEST_F(Crowd, APressingHordeStaysApart) {
    struct Case {
        const char* what;
        bool boxes;
        Drive drive;
        float tolerance;
    };
    const Case cases[] = {
        {"circles moved by code", false, Drive::ByCode, 0.08f},
        {"circles moved by velocity", false, Drive::ByVelocity, 0.08f},
        {"boxes moved by code", true, Drive::ByCode, 0.08f},
        {"boxes moved by velocity", true, Drive::ByVelocity, 0.08f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        clear();
        spawn(600, c.boxes);
        chase(c.drive, 5.f, 120);
        float worst = 0.f;
        float sum = 0.f;
        for (int i = 0; i < 40; ++i) {
            chase(c.drive, 5.f, 1);
            float o = maxOverlap();
            worst = std::max(worst, o);
            sum += o;
        }
        EXPECT_LT(worst, c.tolerance);
        EXPECT_LT(sum / 40.f, 0.03f);
    }
}

TEST_F(Crowd, APileAroundAStandingHeroHoldsStill) {
    Entity* hero = add(target, false, BodyType::Kinematic);
    spawn(400, false);
    chase(Drive::ByCode, 5.f, 120);
    EXPECT_LT(maxOverlap(), 0.15f);
    // Settled: pressing on, the pile barely moves from step to step (no jitter).
    std::vector<Vec2> before;
    for (Entity* e : horde)
        before.push_back(at(e));
    chase(Drive::ByCode, 5.f, 1);
    float moved = 0.f;
    for (size_t i = 0; i < horde.size(); ++i)
        moved += (at(horde[i]) - before[i]).length();
    EXPECT_LT(moved / static_cast<float>(horde.size()), 0.02f);
    // Nobody was pushed into the hero.
    for (Entity* e : horde)
        EXPECT_GT((at(e) - at(hero)).length(), 1.f - 0.15f);
}

// Bodies dropped many deep on one spot (monsters walking in where no collider stops them): each is
// parted from no more dynamic neighbours a step than the limit, the pile still comes apart over the
// steps, and nobody is left inside the wall that stands in it.
TEST_F(Crowd, ADeepPileIsPartedOverStepsAtACrowdsCost) {
    constexpr int kLimit = 16;
    physics.settings().maxCrowdPairsPerBody = kLimit;
    Entity* wall = add(target + Vec2{0.f, -4.f}, true, BodyType::Static);
    wall->setLocalScale({12.f, 1.f});
    constexpr int kCount = 300;
    spawn(kCount, false, 0.12f);  // about 200 pairs a body
    physics.step(kStep);
    EXPECT_GT(physics.stats().candidatePairs, static_cast<size_t>(kCount * kLimit));
    EXPECT_LE(physics.stats().solverPairs, static_cast<size_t>(kCount * kLimit / 2 + 1));
    for (int i = 0; i < 400; ++i)
        physics.step(kStep);
    EXPECT_LT(maxOverlap(), 0.08f);
    const physics::WorldShape wallShape =
        wall->getComponent<Collider>()->worldShape(at(wall), wall->rotation(), wall->localScale());
    for (Entity* e : horde) {
        const physics::WorldShape shape =
            e->getComponent<Collider>()->worldShape(at(e), e->rotation(), e->localScale());
        EXPECT_LT(physics::collide(shape, wallShape, 0).depth, 0.08f);
    }
}

TEST_F(Crowd, FastBodiesDoNotPassThroughThinWalls) {
    struct Case {
        const char* what;
        float speed;  // units per second: a charge is about 16, a thrown weapon up to 60
        bool box;
    };
    const Case cases[] = {
        {"charging circle", 16.5f, false}, {"fast circle", 60.f, false}, {"fast box", 60.f, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Entity* wall = add({0.f, 0.f}, true, BodyType::Static);
        wall->setLocalScale({0.1f, 10.f});
        Entity* mover = add({-3.f, 0.f}, c.box);
        mover->setLocalScale({0.4f, 0.4f});
        physics.step(kStep);
        bodyOf(mover).setVelocity({c.speed, 0.f});
        for (int i = 0; i < 30; ++i)
            physics.step(kStep);
        EXPECT_LT(at(mover).x, 0.f);
        wall->setActive(false);
        mover->setActive(false);
    }
}

TEST_F(Crowd, TheSameHordeEndsTheSameEveryRun) {
    auto run = [] {
        CrowdScene crowd;
        crowd.spawn(300, false);
        crowd.horde[7]->getComponent<Rigidbody>()->mass = 4.f;
        crowd.chase(Drive::ByVelocity, 5.f, 60);
        crowd.horde[3]->setActive(false);
        crowd.chase(Drive::ByCode, 4.f, 60);
        // FNV-1a over every position and velocity, bit for bit.
        uint64_t hash = 1469598103934665603ull;
        auto mix = [&hash](float v) {
            uint32_t bits;
            std::memcpy(&bits, &v, sizeof bits);
            for (int i = 0; i < 4; ++i) {
                hash ^= (bits >> (8 * i)) & 0xffu;
                hash *= 1099511628211ull;
            }
        };
        for (Entity* e : crowd.horde) {
            mix(at(e).x);
            mix(at(e).y);
            mix(bodyOf(e).velocity().x);
            mix(bodyOf(e).velocity().y);
        }
        return hash;
    };
    // The fingerprint this scene must end with on every build and machine. When the physics changes
    // on purpose, check that the change is the intended one and write here the value the failure
    // prints.
    constexpr uint64_t kExpected = 0xb657757fa6c79138ull;
    const uint64_t first = run();
    EXPECT_EQ(first, run());
    EXPECT_EQ(first, kExpected) << "crowd hash 0x" << std::hex << first;
}

// A pool keeps the slots of the biggest horde it ever handed out. The horde gone back, the next one's
// steps walk only what is live: the separation works on the bodies of the new pile alone.
TEST_F(Crowd, AHordeBackInItsPoolLeavesTheNextStepToTheLiveOnes) {
    spawn(400, true);
    chase(Drive::ByVelocity, 5.f, 20);
    EXPECT_EQ(physics.stats().separatedBodies, 400u);
    for (Entity* e : horde)
        e->setActive(false);
    physics.step(kStep);
    EXPECT_EQ(physics.stats().bodies, 0u);
    EXPECT_EQ(physics.stats().separatedBodies, 0u);
    // Forty of them out again, in a packed row, the last returned first as a pool hands them out.
    std::vector<Entity*> again(horde.rbegin(), horde.rbegin() + 40);
    for (size_t i = 0; i < again.size(); ++i) {
        again[i]->setPosition(target + Vec2{0.9f * static_cast<float>(i), 0.f});
        again[i]->setActive(true);
    }
    horde = again;
    chase(Drive::ByVelocity, 5.f, 10);
    const PhysicsStats stats = physics.stats();
    EXPECT_EQ(stats.bodies, 40u);
    EXPECT_EQ(stats.colliders, 40u);
    EXPECT_EQ(stats.separatedBodies, 40u);
}

// Free slots between live ones are passed over, not worked on: a horde with every other member put
// away moves bit for bit as the same members do in a world that never had the others.
TEST_F(Crowd, FreeSlotsBetweenLiveOnesChangeNothing) {
    spawn(600, true);
    CrowdScene alone;
    for (size_t i = 0; i < horde.size(); ++i) {
        if (i % 2 == 1) {
            horde[i]->setActive(false);
            continue;
        }
        Entity* e = alone.add(at(horde[i]), true);
        e->setLayer(horde[i]->layer());
        alone.horde.push_back(e);
    }
    std::erase_if(horde, [](Entity* e) { return !e->activeSelf(); });
    chase(Drive::ByVelocity, 5.f, 40);
    alone.chase(Drive::ByVelocity, 5.f, 40);
    ASSERT_EQ(horde.size(), alone.horde.size());
    for (size_t i = 0; i < horde.size(); ++i) {
        EXPECT_EQ(at(horde[i]), at(alone.horde[i])) << i;
        EXPECT_EQ(bodyOf(horde[i]).velocity(), bodyOf(alone.horde[i]).velocity()) << i;
    }
    EXPECT_EQ(physics.stats().separatedBodies, alone.physics.stats().separatedBodies);
}

}  // namespace
}  // namespace engine
