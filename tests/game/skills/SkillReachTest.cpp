/*
 * Fires hero skills in a running battle world to see which monsters they hurt, and checks where
 * the entity that carries each skill hangs. The reach test runs once per table row: it stands
 * monsters at near and far points, fires, lets time pass and compares the health each one lost.
 * The place test only switches heroes and inspects the skill entity, without firing. In both,
 * useHero comes first, because the skill entity they read belongs to the chosen hero.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/Animator.h"
#include "tests/game/skills/SkillFixture.h"

namespace game {
namespace {

using testing::SkillWorldTest;

class SkillPlaceTest : public SkillWorldTest {};

// Each hero's skill, fired by the hero at the origin facing right: the monsters where it strikes lose
// health, the ones beside it keep all of theirs.
struct Reach {
    int heroId;
    std::vector<engine::Vec3> near;
    std::vector<engine::Vec3> far;
    // World time between firing and reading the damage. A strike that lands later counts as a
    // miss, which is why skill 2 gets 2.1 s and skill 1 only 0.5 s.
    float seconds;
};

class SkillReachTest : public SkillWorldTest, public ::testing::WithParamInterface<Reach> {};

TEST_P(SkillReachTest, TheSkillHurtsTheMonstersItReachesAndNoOthers) {
    const Reach& c = GetParam();
    useHero(c.heroId);
    ASSERT_NE(skillEntity(), nullptr);
    std::vector<EnemyController*> near, far;
    for (engine::Vec3 at : c.near)
        near.push_back(still(at));
    for (engine::Vec3 at : c.far)
        far.push_back(still(at));
    frames(1);  // the physics places their colliders
    fire();
    seconds(c.seconds);
    // Damage is compared only with zero, so retuning a skill's strength keeps this passing, while
    // a near monster that is not struck at all fails.
    for (size_t i = 0; i < near.size(); ++i)
        EXPECT_GT(lost(near[i]), 0.f) << "skill " << c.heroId << " near " << i;
    for (size_t i = 0; i < far.size(); ++i)
        EXPECT_FLOAT_EQ(lost(far[i]), 0.f) << "skill " << c.heroId << " far " << i;
}

// For skill 3 the monster 12 units to the right must be hurt, and the one at (18.5, 7.65), about
// 20 units away, must be spared. The lambda names the cases by hero id, and gtest wants unique
// names, so a second row for one hero would clash.
INSTANTIATE_TEST_SUITE_P(
    EverySkill, SkillReachTest,
    ::testing::Values(Reach{1, {{23.f, 4.f, 0.f}}, {{-23.f, 4.f, 0.f}, {0.f, 30.f, 0.f}}, 0.5f},
                      Reach{2, {{30.f, 0.f, 0.f}, {-20.f, -20.f, 0.f}}, {{0.f, 45.f, 0.f}}, 2.1f},
                      Reach{3, {{12.f, 0.f, 0.f}}, {{18.5f, 7.65f, 0.f}}, 1.5f},
                      Reach{4, {{0.f, 9.f, 0.f}}, {{0.f, 20.f, 0.f}}, 0.5f},
                      Reach{5, {{8.f, 0.f, 0.f}}, {{20.f, 0.f, 0.f}}, 0.5f},
                      Reach{6, {{10.f, 0.f, 0.f}}, {{25.f, 0.f, 0.f}}, 0.6f},
                      Reach{7, {{6.f, 0.f, 0.f}}, {{30.f, 0.f, 0.f}}, 3.5f},
                      Reach{8, {{0.f, 9.f, 0.f}}, {{0.f, 25.f, 0.f}}, 0.5f},
                      Reach{9, {{10.f, 0.f, 0.f}}, {{10.f, 40.f, 0.f}}, 4.f},
                      Reach{10, {{22.f, 2.f, 0.f}}, {{-32.f, 0.f, 0.f}}, 0.5f}),
    [](const ::testing::TestParamInfo<Reach>& info) { return "Skill" + std::to_string(info.param.heroId); });

TEST_F(SkillPlaceTest, TheHeroSkillEntityHangsWhereItsSkillNeedsIt) {
    struct Case {
        int heroId;
        bool onBody;
        bool onHero;
        engine::Vec3 local;
    };
    // Two false flags, as for 7 and 10, mean that the parent is neither the hero nor its animated
    // body.
    for (Case c : {Case{1, true, false, {23.f, 4.f, 0.f}}, Case{2, true, false, {0.f, 13.f, 0.f}},
                   Case{4, true, false, {}}, Case{6, false, true, {}}, Case{7, false, false, {}},
                   Case{8, false, true, {}}, Case{10, false, false, {}}}) {
        useHero(c.heroId);
        engine::Entity* skill = skillEntity();
        ASSERT_NE(skill, nullptr) << c.heroId;
        EXPECT_EQ(skill->name(), "skill_" + std::to_string(c.heroId));
        EXPECT_FALSE(skill->activeSelf());
        EXPECT_EQ(skill->getComponent<Skill>()->skillId, c.heroId);
        // Comparing the test with the flag checks both directions: hero 1's skill must hang on the
        // body and must not hang on the hero.
        EXPECT_EQ(skill->parent() == &player->anim->entity(), c.onBody) << c.heroId;
        EXPECT_EQ(skill->parent() == hero, c.onHero) << c.heroId;
        EXPECT_EQ(skill->localPosition(), c.local) << c.heroId;
    }
}

}  // namespace
}  // namespace game
