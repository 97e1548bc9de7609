/*
 * Runs hero skills in a battle world and checks what they do to monsters over time: damage,
 * freezing, fleeing, pulling, and when the skill entity closes itself. Most tests choose a hero,
 * place sturdy monsters, fire through the skill manager and then step the clock to just before and
 * just after an expected moment. A few call the skill's Play directly with altered numbers. The
 * last tests fire through a partner, whose numbers are kept apart from the hero's.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/physics/Collider.h"
#include "engine/render/Animator.h"
#include "game/battle/Prop.h"
#include "game/data/PropClass.h"
#include "game/skills/OtherOnwerSkill.h"
#include "game/skills/Partner.h"
#include "tests/game/skills/SkillFixture.h"

namespace game {
namespace {

using testing::SkillWorldTest;

class SkillEffectTest : public SkillWorldTest {};

TEST_F(SkillEffectTest, TheSwordTurnsWithTheHero) {
    useHero(1);
    // Facing left, as the hero's steering mirrors its body.
    player->anim->entity().setLocalScale({-1.f, 1.f});
    // The two monsters mirror each other across the hero, so only the facing decides which one is
    // hit.
    EnemyController* behind = still({23.f, 4.f, 0.f});
    EnemyController* ahead = still({-23.f, 4.f, 0.f});
    frames(1);
    fire();
    seconds(0.5f);
    EXPECT_GT(lost(ahead), 0.f);
    EXPECT_FLOAT_EQ(lost(behind), 0.f);
}

TEST_F(SkillEffectTest, TheAnimationHooksSwitchTheColliderAndCloseTheSkill) {
    useHero(1);
    fire();
    Skill* sword = skillLogic();
    ASSERT_NE(sword->boxCollider2D, nullptr);
    engine::LogCapture log;
    // Stopping comes first, so that the start after it has a disabled collider to switch on. The
    // hooks are called by hand here, and each must write its log line exactly once.
    sword->stopSkill();
    EXPECT_FALSE(sword->boxCollider2D->enabled());
    sword->startSkill();
    EXPECT_TRUE(sword->boxCollider2D->enabled());
    EXPECT_EQ(linesWith(log, "skill end  2222222222"), 1);
    EXPECT_EQ(linesWith(log, "skill start  11111"), 1);
    sword->endSkill();
    EXPECT_FALSE(skillEntity()->activeSelf());
}

TEST_F(SkillEffectTest, TheSwordClosesAfterTwoSeconds) {
    useHero(1);
    fire();
    EXPECT_TRUE(skillEntity()->activeSelf());
    // The two looks, at 1.9 and 2.1 seconds, bracket the closing time from both sides.
    seconds(1.9f);
    EXPECT_TRUE(skillEntity()->activeSelf());
    seconds(0.2f);
    EXPECT_FALSE(skillEntity()->activeSelf());
}

TEST_F(SkillEffectTest, TheFreezeComesAfterTwoSecondsAndLastsTheSkillsDuration) {
    useHero(2);
    EnemyController* monster = still({30.f, 0.f, 0.f});
    frames(1);
    fire();
    seconds(1.9f);
    EXPECT_FLOAT_EQ(lost(monster), 0.f);
    EXPECT_EQ(monster->monsterState, static_cast<int>(MyGame::MONSTER_STATE::NORMAL));
    seconds(0.2f);
    EXPECT_GT(lost(monster), 0.f);
    EXPECT_EQ(monster->monsterState, static_cast<int>(MyGame::MONSTER_STATE::FROZEN));
    // The blast comes at about 2 seconds and this look at 2.1, so up to a tenth of a second of the
    // freeze may already have passed.
    EXPECT_NEAR(monster->frozenTime, SkillManager::Instance().skillDataStruct.ending, 0.1f);
    // Pushed straight away from the hero.
    EXPECT_GT(monster->entity().position().x, 30.f);
    EXPECT_FALSE(skillEntity()->activeSelf());  // closed right after the blast
}

TEST_F(SkillEffectTest, ACatThatMeetsAMonsterSetsFireAndIsGone) {
    useHero(3);
    EnemyController* monster = still({12.f, 0.f, 0.f});
    frames(1);
    fire();
    seconds(1.f);
    engine::Entity* skill = skillEntity();
    EXPECT_FALSE(skill->find("yan0")->activeSelf());
    // A cat that is done goes back to the local origin, from where its next run starts.
    EXPECT_EQ(skill->find("yan0")->localPosition(), engine::Vec3{});
    EXPECT_TRUE(skill->find("fire0")->activeSelf());
    // The fire stays where the cat touched the monster. The contact happens between the edges of
    // their shapes and not their centres, hence the 3 units of tolerance.
    EXPECT_NEAR(skill->find("fire0")->position().x, 12.f, 3.f);  // where the cat met it
    EXPECT_NEAR(skill->find("fire0")->position().y, 0.f, 1.f);
    EXPECT_TRUE(skill->find("yan2")->activeSelf());  // the others run on
    EXPECT_GT(lost(monster), 0.f);
    // The fire burns for the skill's duration, fades for half a second and closes the skill.
    seconds(SkillManager::Instance().skillDataStruct.ending + 0.6f);
    // The cat met the monster within the first second, so the fade ends no later than ending + 1.5
    // seconds after the firing. This look comes at ending + 1.6.
    EXPECT_FALSE(skill->activeSelf());
    EXPECT_FALSE(skill->find("fire0")->activeSelf());
}

TEST_F(SkillEffectTest, CatsThatMeetNothingVanishAtTheEndOfTheirRun) {
    useHero(3);
    fire();
    engine::Entity* skill = skillEntity();
    float ending = SkillManager::Instance().skillDataStruct.ending;
    seconds(ending * 0.5f);
    // Halfway through the run cat 0 is heading straight right and cat 4 to the left, which shows
    // that they really moved before the checks for their return.
    engine::Vec3 right = skill->find("yan0")->position();
    EXPECT_GT(right.x, 5.f);
    EXPECT_NEAR(right.y, 0.f, 1e-3f);
    EXPECT_LT(skill->find("yan4")->position().x, -5.f);
    seconds(ending * 0.5f + 0.1f);
    for (int i = 0; i < Skill::kCats; ++i) {
        EXPECT_FALSE(skill->find("yan" + std::to_string(i))->activeSelf()) << i;
        EXPECT_EQ(skill->find("yan" + std::to_string(i))->localPosition(), engine::Vec3{});
    }
    // The skill is closed by the end of a fire, so a firing without any contact leaves its entity
    // active after all cats are hidden.
    EXPECT_TRUE(skill->activeSelf());  // nothing burns, so nothing closes it
}

TEST_F(SkillEffectTest, TheBladesKeepHittingForTheSkillsDuration) {
    useHero(4);
    EnemyController* monster = still({0.f, 9.f, 0.f});
    monster->isMove = false;
    frames(1);
    fire();
    frames(2);
    // The first damage is kept as a mark, so that the second look proves further hits and not just
    // the first one.
    float early = lost(monster);
    EXPECT_GT(early, 0.f);
    frames(2);
    EXPECT_GT(lost(monster), early);  // a hit on every step of the contact, until the pushes end it
    seconds(SkillManager::Instance().skillDataStruct.ending);
    EXPECT_FALSE(skillEntity()->activeSelf());
}

TEST_F(SkillEffectTest, PetalsMakeTheMonstersTheyTouchFlee) {
    useHero(8);
    EnemyController* monster = still({0.f, 9.f, 0.f});
    frames(1);
    fire();
    seconds(0.2f);
    EXPECT_GT(lost(monster), 0.f);
    // Move type 7 is the flight, as 6 is the pull in the vortex test and 0 the state of a monster
    // left alone.
    EXPECT_EQ(monster->moveType, 7);
}

TEST_F(SkillEffectTest, TheVortexPullsEveryMonsterWithinFiftyUnitsOfIt) {
    useHero(10);
    EnemyController* near = still({40.f, 20.f, 0.f});  // 28 from the vortex at (20, 0)
    EnemyController* far = still({-32.f, 0.f, 0.f});   // 52 from it
    frames(1);
    fire();
    // No frame runs between the firing and these checks: the vortex takes its place and marks the
    // monsters within the firing call itself.
    EXPECT_EQ(skillEntity()->position(), (engine::Vec3{20.f, 0.f, 0.f}));
    EXPECT_EQ(near->moveType, 6);
    // The monster is given the vortex's own position as the point to move to.
    EXPECT_EQ(near->specailMoveVector3, (engine::Vec3{20.f, 0.f, 0.f}));
    EXPECT_EQ(far->moveType, 0);
    seconds(3.1f);
    EXPECT_FALSE(skillEntity()->activeSelf());
}

TEST_F(SkillEffectTest, BallsWithoutAMonsterNearScatterInTheRectangleAroundTheHero) {
    useHero(7);
    // The hero stands away from the origin, so balls scattered around the world's centre instead
    // of the hero would fall outside the bounds below.
    hero->setPosition({100.f, 50.f, 0.f});
    frames(1);
    fire();
    seconds(3.5f);  // every ball has been placed
    // Starting from extremes beyond any position, the first ball replaces all four values.
    // Positions are taken relative to the hero at (100, 50).
    float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
    for (int i = 0; i < Skill::kBalls; ++i) {
        engine::Vec3 at = skillEntity()->find("ball" + std::to_string(i))->position();
        minX = std::min(minX, at.x - 100.f);
        maxX = std::max(maxX, at.x - 100.f);
        minY = std::min(minY, at.y - 50.f);
        maxY = std::max(maxY, at.y - 50.f);
    }
    EXPECT_GE(minX, -47.f);
    EXPECT_LE(maxX, 46.f);
    EXPECT_GE(minY, -35.f);
    EXPECT_LE(maxY, 34.f);
    EXPECT_GT(maxX - minX, 20.f);  // scattered, not heaped
    EXPECT_GT(maxY - minY, 20.f);
    seconds(0.6f);
    EXPECT_FALSE(skillEntity()->activeSelf());
}

TEST_F(SkillEffectTest, TheSweepDropsAGoldBagInAboutTwentyOneOfAHundredFirings) {
    useHero(9);
    // A fixed seed makes the count the same in every run. With a chance of 0.21 the spread over
    // 100 rolls is about 4, so the bounds of 11 and 31 leave roughly two and a half spreads on
    // each side.
    world().random.seed(9);
    Skill* sweep = skillLogic();
    SkillDataStruct quick = SkillManager::Instance().skillDataStruct;
    quick.ending = 0.05f;  // the roll comes at the end of the sweep; a short one makes a hundred quick
    for (int i = 0; i < 100; ++i) {
        sweep->entity().setActive(true);
        // Play is called directly because a firing through the manager would use its own, longer
        // duration.
        sweep->Play(9, hero->ref(), quick);
        seconds(0.08f);
        // Each sweep must have closed before the next starts, otherwise its roll would be missing
        // from the hundred.
        ASSERT_FALSE(sweep->entity().activeSelf());
    }
    int bags = 0;
    for (engine::Entity* e : pool->propPool) {
        auto* prop = e->getComponent<Prop>();
        // The pool holds props of several kinds and also inactive ones, so only active entities
        // whose record is 13 count as bags.
        bags += e->activeSelf() && prop->propData != nullptr && prop->propData->id == 13 ? 1 : 0;
    }
    EXPECT_GE(bags, 11);
    EXPECT_LE(bags, 31);
}

TEST_F(SkillEffectTest, TheSweepCrossesFromLeftOfTheHeroToFarRight) {
    useHero(9);
    hero->setPosition({10.f, 5.f, 0.f});
    fire();
    // The sweep starts 50 units left of the hero and at its height: 10 - 50 = -40.
    EXPECT_NEAR(skillEntity()->position().x, -40.f, 1e-3f);
    EXPECT_NEAR(skillEntity()->position().y, 5.f, 1e-3f);
    seconds(6.9f);
    // From -40 to beyond 150 is more than 190 units in 6.9 seconds. The closing falls between 6.9
    // and 7.1 seconds.
    EXPECT_GT(skillEntity()->position().x, 150.f);
    seconds(0.2f);
    EXPECT_FALSE(skillEntity()->activeSelf());
}

TEST_F(SkillEffectTest, TheArrowsFallOnAMarkAroundTheHero) {
    useHero(5);
    fire();
    engine::Entity* lay = skillEntity()->find("arrowLay");
    ASSERT_NE(lay, nullptr);
    for (const auto& arrow : lay->children()) {
        engine::Vec3 p = arrow->localPosition();
        // The arrows lie in a ring of radius 5 to 14 around (0, 20) in the layer's space. The
        // layer then drops to y = -20, which brings the centre of the ring down to the skill's
        // origin. An arrow at (0, 34) thus lands at (0, 14).
        float d = (engine::Vec2{p.x, p.y - 20.f}).length();
        EXPECT_GE(d, 5.f - 1e-3f);
        EXPECT_LE(d, 14.f + 1e-3f);
    }
    seconds(0.4f);
    EXPECT_NEAR(lay->localPosition().y, -20.f, 1e-3f);
}

TEST_F(SkillEffectTest, ThePepperBurnsOnlyDuringItsSpan) {
    EnemyController* monster = still({8.f, 0.f, 0.f});
    monster->isMove = false;
    frames(1);
    engine::Entity* pepper = pool->GetPropObject(9);
    pepper->setActive(true);
    // The pickup is triggered by hand, so no collision between the hero and the pepper has to be
    // arranged.
    pepper->getComponent<Prop>()->onTriggerEnter(*hero);
    engine::Entity* flame = hero->find("skill_100");
    ASSERT_NE(flame, nullptr);
    seconds(0.1f);
    EXPECT_FLOAT_EQ(lost(monster), 0.f);  // the flame lights after 0.2 s
    seconds(0.3f);
    EXPECT_GT(lost(monster), 0.f);
    // It turns where the hero walks.
    player->dirVec = {0.f, 1.f};
    frames(2);
    // Walking straight up is the direction (0, 1), an angle of 90 degrees from the flame's resting
    // direction to the right.
    EXPECT_NEAR(flame->localRotation(), 90.f, 1e-3f);
    const PropClass* record = DbManager::Instance().getPropDataById(9);
    ASSERT_NE(record, nullptr);
    // About 0.4 seconds have passed since the pickup, so this brings the clock to the record's
    // number of seconds. The flame lit 0.2 seconds late and still burns. The further 0.3 seconds
    // take it past its end.
    seconds(static_cast<float>(record->number) - 0.4f);
    EXPECT_TRUE(flame->activeSelf());
    seconds(0.3f);
    EXPECT_FALSE(flame->activeSelf());
    // The hero faces right again and a fresh monster stands where the first one was burnt, so only
    // the end of the flame can spare it.
    player->dirVec = {1.f, 0.f};
    EnemyController* later = still({8.f, 0.f, 0.f});
    seconds(0.5f);
    EXPECT_FLOAT_EQ(lost(later), 0.f);
}

TEST_F(SkillEffectTest, AnAreaSkillDealsTheSkillDamageRange) {
    // Skill 5's rain: extra damage plus a roll in the range; no critical at a chance below zero.
    useHero(5);
    SkillDataStruct data = SkillManager::Instance().skillDataStruct;
    data.minAtk = 10.f;
    data.maxAtk = 20.f;
    data.exAtk = 5.f;
    data.twohurt = -0.01f;
    data.hou = 0.f;
    data.ending = 0.3f;  // closed before the next firing, so no earlier close cuts one short
    for (int i = 0; i < 20; ++i) {
        EnemyController* monster = still({4.f, 0.f, 0.f});
        frames(1);
        skillEntity()->setActive(true);
        skillLogic()->Play(5, hero->ref(), data);
        seconds(0.35f);
        ASSERT_FALSE(skillEntity()->activeSelf());
        // The bounds are 5 + 10 and 5 + 20. They also show that one firing hits once, since two
        // hits would take at least 30.
        EXPECT_GE(lost(monster), 15.f);
        EXPECT_LE(lost(monster), 25.f);
        // The monster leaves before the next round, so each round measures a single hit on a
        // single monster with full health.
        monster->entity().setActive(false);
    }
}

TEST_F(SkillEffectTest, APartnerGetsLevelsOneToItsLevelAtEveryFiring) {
    // A partner entity of hero 3 with a skill entity of its own.
    engine::Entity* partner = world().createEntity("Partner_3");
    auto& logic = partner->addComponent<Partner>();
    engine::Entity* own = engine::Templates::instantiate("Prefabs/Skill/skill3", partner);
    ASSERT_NE(own, nullptr);
    // The firing finds the skill entity through this reference on the partner component; being a
    // child of the partner is not what the test relies on.
    logic.skillObj = own->ref();
    const SkillClass* record = DbManager::Instance().getSkillDataById(3);
    ASSERT_NE(record, nullptr);
    OtherOnwerSkill partnerSkill;
    for (int firing = 0; firing < 2; ++firing) {
        partnerSkill.playSkillByPartner(3, 3, partner->ref());
        const SkillDataStruct& data = partnerSkill.skillDataStruct;
        EXPECT_EQ(data.skillLV, 3);
        // The second firing must give 35 again and not 70: the levels are summed anew from the
        // record each time. The same holds for the half second added to the duration.
        EXPECT_FLOAT_EQ(data.exAtk, 15.f + 20.f) << firing;  // level 2's 15, then level 3's 20
        EXPECT_FLOAT_EQ(data.ending, static_cast<float>(record->ending) + 0.5f) << firing;
        EXPECT_TRUE(own->activeSelf());
        EXPECT_EQ(own->getComponent<Skill>()->skillDataStruct.exAtk, data.exAtk);
        EXPECT_EQ(own->getComponent<Skill>()->oTransform, partner->ref());
    }
}

TEST_F(SkillEffectTest, APartnerFiringAtAnotherLevelGetsThatLevelsNumbers) {
    engine::Entity* partner = world().createEntity("Partner_3");
    auto& logic = partner->addComponent<Partner>();
    engine::Entity* own = engine::Templates::instantiate("Prefabs/Skill/skill3", partner);
    ASSERT_NE(own, nullptr);
    logic.skillObj = own->ref();
    OtherOnwerSkill partnerSkill;
    // The same level twice, then a lower one, then the first again: each firing its own level's sums.
    const struct {
        int level;
        float exAtk;
    } firings[] = {{3, 15.f + 20.f}, {3, 15.f + 20.f}, {2, 15.f}, {1, 0.f}, {3, 15.f + 20.f}};
    // Going from level 3 to 2 must drop level 3's 20 and leave 15, and level 1 leaves nothing.
    // Both the partner's numbers and those handed to the skill component are compared, since the
    // component is what deals the damage.
    for (const auto& f : firings) {
        partnerSkill.playSkillByPartner(3, f.level, partner->ref());
        EXPECT_EQ(partnerSkill.skillDataStruct.skillLV, f.level);
        EXPECT_FLOAT_EQ(partnerSkill.skillDataStruct.exAtk, f.exAtk) << f.level;
        EXPECT_EQ(own->getComponent<Skill>()->skillDataStruct.exAtk, f.exAtk) << f.level;
    }
}

TEST_F(SkillEffectTest, APartnerWithoutASkillEntityPlaysNothing) {
    engine::Entity* partner = world().createEntity("Partner_5");
    partner->addComponent<Partner>();
    OtherOnwerSkill partnerSkill;
    partnerSkill.playSkillByPartner(5, 1, partner->ref());
    // Without an entity there is nothing to play, but the numbers are still taken from the record,
    // so the missing entity does not stop the levelling.
    EXPECT_FALSE(partnerSkill.skillObj);
    EXPECT_FLOAT_EQ(partnerSkill.skillDataStruct.minAtk, 60.f);
}

}  // namespace
}  // namespace game
