// The autopilot's look at telegraphed attacks: it steps off a beam's line and out of the shoe's mark,
// keeps clear of a shot's course, and closes in on the boss.

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <vector>

#include "game/skills/SpecialWeapons.h"
#include "game/ui/battle/AutopilotSteering.h"
#include "game/ui/battle/BossLook.h"
#include "game/ui/battle/HazardLook.h"
#include "tests/game/battle/WorldFixture.h"

namespace game::testing {
namespace {

using engine::Vec2;

class HazardLookTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        pool->CreateSpecialSkillPool();
    }

    // A beam of the pool `name` playing along the height `y`, its warning on show.
    void beamAt(const char* name, float y) {
        engine::Entity* e = pool->GetSpecialSkillObj(name);
        ASSERT_NE(e, nullptr);
        e->setActive(true);
        auto* beam = e->getComponent<BeamWeapon>();
        ASSERT_NE(beam, nullptr);
        beam->playing = true;
        beam->startPos = {-50.f, y, 0.f};
    }

    engine::Entity* take(const char* name, Vec2 at) {
        engine::Entity* e = pool->GetSpecialSkillObj(name);
        EXPECT_NE(e, nullptr);
        if (e == nullptr) return nullptr;
        e->setPosition({at.x, at.y, 0.f});
        e->setActive(true);
        return e;
    }

    // The heading the hero takes from `hero`, wanting to go `wander`, with only the hazards around.
    Vec2 steerFrom(Vec2 hero, Vec2 wander) {
        look.look(hero, {}, pool, kFrame);
        SteeringView view;
        view.threats = look.threats();
        view.wander = wander;
        return steerDirection(view);
    }

    HazardLook look;
};

TEST_F(HazardLookTest, StepsOffABeamsLineAndIgnoresOneFarOrOver) {
    struct Case {
        const char* what;
        float lineAbove;   // the line's height over the hero
        bool playing;      // the beam is warning or striking
        bool counts;       // its line stands as threats
        float northwards;  // the way off the line: 1 north, -1 south, 0 either
    };
    const std::vector<Case> cases{
        {"on the line: off it, up or down", 0.f, true, true, 0.f},
        {"the line just over the head: down", 1.5f, true, true, -1.f},
        {"the line just below the feet: up", -1.5f, true, true, 1.f},
        {"a line far above: the hero walks on", 12.f, true, false, 0.f},
        {"a beam that has stopped playing", 0.f, false, false, 0.f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        pool->AllReturnObject();
        beamAt("LSGZ", 10.f + c.lineAbove);
        pool->specialSkillPools.at("LSGZ").front()->getComponent<BeamWeapon>()->playing = c.playing;
        const Vec2 hero{4.f, 10.f};
        const Vec2 d = steerFrom(hero, {1.f, 0.f});
        EXPECT_EQ(!look.threats().empty(), c.counts);
        if (!c.counts) {
            EXPECT_NEAR(d.x, 1.f, 1e-4f);
            continue;
        }
        // Never along the line, where the strike would find the hero: off it, or away from it.
        if (c.northwards == 0.f) {
            EXPECT_GT(std::abs(d.y), 0.9f) << "went (" << d.x << ", " << d.y << ")";
        } else {
            EXPECT_GT(d.y * c.northwards, 0.5f) << "went (" << d.x << ", " << d.y << ")";
        }
    }
}

TEST_F(HazardLookTest, LeavesTheShoesMarkAndDoesNotWalkBackIn) {
    engine::Entity* mark = take("MapSkill1", {20.f, 0.f});
    ASSERT_NE(mark, nullptr);
    // Standing in the middle of the mark, the hero goes out about its way.
    Vec2 d = steerFrom({20.f, 0.f}, {1.f, 0.f});
    EXPECT_GT(d.x, 0.8f) << "went (" << d.x << ", " << d.y << ")";
    // Just outside it, wanting to cross it, it goes round.
    d = steerFrom({15.f, 0.f}, {1.f, 0.f});
    EXPECT_LT(d.x, std::cos(engine::kPi / 6.f)) << "went (" << d.x << ", " << d.y << ")";
    // Once it has lifted it is no hazard.
    mark->setActive(false);
    d = steerFrom({15.f, 0.f}, {1.f, 0.f});
    EXPECT_NEAR(d.x, 1.f, 1e-4f);
}

TEST_F(HazardLookTest, AShotCountsWhereItIsAndWhereItIsGoing) {
    engine::Entity* shot = take("AHL", {6.f, 0.f});
    ASSERT_NE(shot, nullptr);
    const std::vector<Vec2> crowd{{-5.f, 5.f}};
    look.look({0.f, 0.f}, crowd, pool, kFrame);
    ASSERT_EQ(look.threats().size(), 2u);  // the crowd's and the shot's place: its course is not known yet
    EXPECT_EQ(look.threats()[0], crowd[0]);
    // A frame later it has come 0.3 closer: its course ahead counts too, nearer the hero.
    shot->setPosition({5.7f, 0.f, 0.f});
    look.look({0.f, 0.f}, crowd, pool, kFrame);
    ASSERT_EQ(look.threats().size(), 2u + HazardLook::kShotLeads);
    for (size_t k = 2; k < look.threats().size(); ++k)
        EXPECT_LT(look.threats()[k].x, look.threats()[k - 1].x);
    // A shot back in its pool is forgotten.
    shot->setActive(false);
    look.look({0.f, 0.f}, crowd, pool, kFrame);
    EXPECT_EQ(look.threats().size(), 1u);
}

TEST_F(HazardLookTest, ClosesInOnTheBossToFightingDistanceOnly) {
    const int boss = gm->curMapDB.boss;
    EXPECT_FALSE(BossLook::fightSpot({0.f, 0.f}, pool, boss)) << "no boss out";
    spawn(boss, {30.f, 0.f, 0.f});
    struct Case {
        Vec2 hero;
        std::optional<float> goalX;  // how far east of the hero the spot lies; nothing when it is there
    };
    const std::vector<Case> cases{
        {{0.f, 0.f}, 30.f - BossLook::kFightDistance},
        {{30.f - BossLook::kFightDistance, 0.f}, std::nullopt},
        {{28.f, 0.f}, 2.f - BossLook::kFightDistance},  // too near: back off
    };
    for (const Case& c : cases) {
        const std::optional<Vec2> spot = BossLook::fightSpot(c.hero, pool, boss);
        ASSERT_EQ(spot.has_value(), c.goalX.has_value()) << c.hero.x;
        if (spot) {
            EXPECT_NEAR(spot->x, *c.goalX, 1e-4f) << c.hero.x;
            EXPECT_NEAR(spot->y, 0.f, 1e-4f);
        }
    }
}

}  // namespace
}  // namespace game::testing
