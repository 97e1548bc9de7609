#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Animator.h"
#include "engine/render/Sprite.h"
#include "game/skills/GenSkill.h"
#include "tests/game/battle/WorldFixture.h"

namespace game {
namespace {

using testing::WorldTest;

class EnemyControllerTest : public WorldTest {
protected:
    // The damage number most recently handed out: the active one placed last.
    engine::WorldText* lastNumber() {
        engine::WorldText* found = nullptr;
        for (engine::Entity* e : pool->namedPool("DmgText")->list) {
            if (e->activeSelf()) found = e->getComponent<engine::WorldText>();
        }
        return found;
    }
};

TEST_F(EnemyControllerTest, EvolvedCapCriticalSlaysTheWeakestKindsOutright) {
    struct Case {
        int monsterId;  // 1 has spx 1, 4 has spx 0
        int weaponId;
        float twohurt;  // 100 always reaches the roll, -1 never does
        float hpLeft;
        float expectedHp;
        const char* number;
        int fontSize;
    };
    const Case cases[] = {
        {1, 22, 100.f, 37.5f, 0.f, "-37", 30},    // critical cap on spx 1: exactly what is left
        {4, 22, 100.f, 37.5f, 17.5f, "-20", 30},  // spx 0: a plain critical, double damage
        {1, 22, -1.f, 37.5f, 27.5f, "-10", 15},   // no critical: the weapon's damage
        {1, 21, 100.f, 37.5f, 17.5f, "-20", 30},  // the base cap has no such rule
    };
    for (const Case& c : cases) {
        EnemyController* monster = spawn(c.monsterId, {10.f, 0.f, 0.f});
        monster->curHp = c.hpLeft;
        Ability* cap = weapon(c.weaponId, 10.f, c.twohurt);
        monster->onTriggerEnter(cap->entity());
        EXPECT_FLOAT_EQ(monster->curHp, c.expectedHp) << c.monsterId << " " << c.weaponId;
        engine::WorldText* number = lastNumber();
        ASSERT_NE(number, nullptr);
        EXPECT_EQ(number->text, c.number);
        EXPECT_EQ(number->fontSize, c.fontSize);
        EXPECT_FLOAT_EQ(number->entity().position().y, 3.f);
        monster->entity().setActive(false);
        frames(120);  // damage numbers go back to their pool
    }
}

TEST_F(EnemyControllerTest, TheStatisticsCountWhatTheHealthLost) {
    enum class Touch { Enter, TwoEntities, StayTenSteps, Burst, Direct };
    struct Case {
        const char* name;
        int weaponId;
        const char* tag;
        int owner;      // 0: the hero's weapon, else the partner's hero id
        float twohurt;  // 100 always reaches the critical roll, -1 never does
        float hpLeft;
        Touch touch;
        int hurtSum;  // of the weapon
        int damageTaken;
        int otherDamageTaken;
    };
    const Case cases[] = {
        {"a normal hit", 3, "ability", 0, -1.f, 250.f, Touch::Enter, 7, 7, 0},
        {"a critical doubles once", 3, "ability", 0, 100.f, 250.f, Touch::Enter, 14, 14, 0},
        {"an overkill hit counts what was left", 3, "ability", 0, -1.f, 5.f, Touch::Enter, 5, 5, 0},
        {"the fraction left is dropped", 3, "ability", 0, -1.f, 4.5f, Touch::Enter, 4, 4, 0},
        {"a dying monster loses nothing more", 3, "ability", 0, -1.f, 5.f, Touch::TwoEntities, 5, 5, 0},
        // 0.2 s of contact with a timer of 0.11 s: the timer passes once, so one hit of 7.
        {"a lasting shield contact between passes", 7, "ability", 0, -1.f, 250.f, Touch::StayTenSteps, 7, 7,
         0},
        {"a lasting doodle contact between passes", 5, "ability Multi Hit", 0, -1.f, 250.f,
         Touch::StayTenSteps, 7, 7, 0},
        {"a laurel's burst", 23, "ability", 0, -1.f, 250.f, Touch::Burst, 7, 7, 0},
        {"a laurel's burst past what was left", 23, "ability", 0, -1.f, 3.f, Touch::Burst, 3, 3, 0},
        {"a partner's hit is not the hero's", 3, "ability", 2, -1.f, 250.f, Touch::Enter, 0, 0, 7},
        {"a skill or pickup is no weapon", 3, "ability", 0, -1.f, 250.f, Touch::Direct, 0, 0, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StatisticsManager& stats = StatisticsManager::Instance();
        stats.clearData();
        stats.addNewAbi(c.weaponId, 1);
        EnemyController* monster = spawn(14, {10.f, 0.f, 0.f});
        monster->curHp = c.hpLeft;
        Ability* w = weapon(c.weaponId, 7.f, c.twohurt, c.tag);
        w->onwerId = c.owner;
        w->hurtand = 0.11f;
        switch (c.touch) {
            case Touch::Enter:
                monster->onTriggerEnter(w->entity());
                break;
            case Touch::TwoEntities:  // the second in the same step, while the first hit's death waits
                monster->onTriggerEnter(w->entity());
                monster->onTriggerEnter(weapon(c.weaponId, 7.f, c.twohurt, c.tag)->entity());
                break;
            case Touch::StayTenSteps:
                for (int step = 0; step < 10; ++step)
                    monster->onTriggerStay(w->entity());
                break;
            case Touch::Burst:  // a weapon that hurts without a contact
                monster->takeWeaponHit(*w, 7.f, EnemyController::kSkillHit);
                break;
            case Touch::Direct:
                monster->playHit(7.f, EnemyController::kSkillHit);
                break;
        }
        EXPECT_EQ(stats.wispDic.at(c.weaponId).hurtSum, c.hurtSum);
        EXPECT_EQ(stats.damageTaken, c.damageTaken);
        EXPECT_EQ(stats.otherDamageTaken, c.otherDamageTaken);
        monster->entity().setActive(false);
        w->entity().destroy();
        frames(120);  // damage numbers and a dying monster's wait are over
    }
}

TEST_F(EnemyControllerTest, HeroTalentCriticalAddsToTheWeaponChance) {
    HeroTalentManager::Instance().abilitySysData.critical = 100.0;
    EnemyController* monster = spawn(4, {10.f, 0.f, 0.f});
    float before = monster->curHp;
    monster->onTriggerEnter(weapon(3, 7.f, 0.f)->entity());
    EXPECT_FLOAT_EQ(before - monster->curHp, 14.f);
}

TEST_F(EnemyControllerTest, OneDropAndOneKillPerLife) {
    // Monster 19 drops item 14 always (probability 1) and, being spx 6, the box (item 2 = 12).
    EnemyController* monster = spawn(19, {10.f, 0.f, 0.f});
    monster->curHp = 5.f;
    monster->playHit(10.f, EnemyController::kSkillHit);
    monster->playHit(10.f, EnemyController::kSkillHit);  // a second lethal hit in the same frame
    seconds(0.2f);
    monster->playHit(10.f, EnemyController::kSkillHit);  // during the death wait: drops nothing more
    EXPECT_EQ(activeProps(), 2u);
    seconds(1.f);
    EXPECT_EQ(gm->destroyEnemyCnt, 1);
    EXPECT_FALSE(monster->entity().activeSelf());
    EXPECT_EQ(activeProps(), 2u);

    // The next life drops and counts again.
    engine::Entity& again = *pool->GetMonsterObject(19);
    ASSERT_EQ(&again, &monster->entity());
    again.setActive(true);
    EXPECT_FALSE(monster->isDropProp);
    monster->playHit(monster->curHp, EnemyController::kNormalHit);
    seconds(1.f);
    EXPECT_EQ(gm->destroyEnemyCnt, 2);
    EXPECT_EQ(activeProps(), 4u);
}

TEST(EnemyDropTest, ChancesAreTheProbabilityInWholePercentRoundedUp) {
    struct Case {
        double probability;
        int chances;
    };
    for (Case c : {Case{0.05, 5},
                   {0.07, 7},
                   {0.29, 29},
                   {0.57, 57},
                   {0.9, 90},
                   {0.95, 95},
                   {1.0, 100},
                   {0.001, 1},
                   {0.555, 56},
                   {0.0, 0}}) {
        EXPECT_EQ(EnemyController::dropChances(c.probability), c.chances) << c.probability;
    }
}

TEST_F(EnemyControllerTest, TalentsLowerHealthAndHealOnEachKill) {
    TalentManager::Instance().abilitySysData.m_HP = 0.1;
    TalentManager::Instance().abilitySysData.sucking = 0.01;
    EnemyController* zombie = spawn(4, {10.f, 0.f, 0.f});  // 50 health
    EXPECT_FLOAT_EQ(zombie->maxHp, 45.f);
    frames(1);  // the hero has started (full health)
    player->curHp = 500.f;
    zombie->playHit(100.f, EnemyController::kNormalHit);
    seconds(0.6f);
    EXPECT_FLOAT_EQ(player->curHp, 501.f);  // ceil(0.01 x 50)
}

TEST_F(EnemyControllerTest, ZeroHealthIsDeadAndStopsMoving) {
    EnemyController* monster = spawn(4, {20.f, 0.f, 0.f});
    monster->playHit(monster->curHp, EnemyController::kNormalHit);
    EXPECT_TRUE(monster->isDie());
    engine::Vec3 at = monster->entity().position();
    frames(5);
    EXPECT_EQ(monster->entity().position(), at);
}

TEST_F(EnemyControllerTest, CollidersOffBeyondAboutFiftyOneUnits) {
    struct Case {
        float distance;
        bool enabled;
    };
    for (Case c : {Case{10.f, true}, {50.9f, true}, {51.1f, false}, {80.f, false}}) {
        EnemyController* monster = spawn(4, {c.distance, 0.f, 0.f});
        monster->monsterData.speed = 0.0;  // stay put
        frames(1);
        EXPECT_EQ(monster->boxCollider2D->enabled(), c.enabled) << c.distance;
        monster->entity().setActive(false);
    }
}

TEST_F(EnemyControllerTest, ContactHurtsAtOnceThenEveryFifthOfASecondButNotWhenFrozen) {
    player->maxHp = player->curHp = 1000.f;
    EnemyController* monster = spawn(4, {1.f, 0.f, 0.f});  // atk 3
    monster->onCollisionEnter(*hero);                      // a fresh entity hits at once
    EXPECT_FLOAT_EQ(player->curHp, 1000.f - 3.f);
    for (int step = 0; step < 9; ++step)
        monster->onCollisionStay(*hero);  // 0.18 s
    EXPECT_FLOAT_EQ(player->curHp, 1000.f - 3.f);
    for (int step = 0; step < 2; ++step)
        monster->onCollisionStay(*hero);  // past 0.2 s
    EXPECT_FLOAT_EQ(player->curHp, 1000.f - 2 * 3.f);
    monster->frozen(5.f);
    for (int step = 0; step < 20; ++step)
        monster->onCollisionStay(*hero);
    EXPECT_FLOAT_EQ(player->curHp, 1000.f - 2 * 3.f);
}

TEST_F(EnemyControllerTest, FrozenMonsterStandsStillUntilTheTimeRunsOut) {
    EnemyController* monster = spawn(4, {30.f, 0.f, 0.f});
    monster->frozen(1.f);
    engine::Vec3 at = monster->entity().position();
    seconds(0.9f);
    EXPECT_EQ(monster->entity().position(), at);
    EXPECT_TRUE(monster->spriteMask->enabled());
    seconds(0.3f);
    EXPECT_EQ(monster->monsterState, static_cast<int>(MyGame::MONSTER_STATE::NORMAL));
    EXPECT_LT(monster->entity().position().x, at.x);
}

TEST_F(EnemyControllerTest, ChargerLeavesAfterTenSecondsWithoutKillOrDrop) {
    EnemyController* monster = spawn(3, {40.f, 0.f, 0.f});
    monster->setSpecailMove({40.f, 0.f, 0.f}, 1);
    seconds(9.9f);
    EXPECT_TRUE(monster->entity().activeSelf());
    seconds(0.2f);
    EXPECT_FALSE(monster->entity().activeSelf());
    EXPECT_EQ(gm->destroyEnemyCnt, 0);
    EXPECT_EQ(activeProps(), 0u);
}

TEST_F(EnemyControllerTest, CircleWaveAlternatesEveryFourSecondsThenKeepsApproaching) {
    EnemyController* monster = spawn(18, {40.f, 0.f, 0.f});
    monster->setSpecailMove({0.f, 0.f, 0.f}, 2);
    // Looked at halfway between switches: 2 s, 6 s, 10 s, ...
    int expected[] = {2, 3, 2, 3, 2, 3, 2, 3, 2, 3, 2, 2, 2};
    seconds(2.f);
    for (int i = 0; i < 13; ++i) {
        EXPECT_EQ(monster->moveType, expected[i]) << "at " << 2 + 4 * i << " s";
        seconds(4.f);
    }
}

TEST_F(EnemyControllerTest, KnockBackMovesAwayFromTheHero) {
    EnemyController* monster = spawn(4, {10.f, 0.f, 0.f});
    monster->monsterData.speed = 0.0;
    Ability* whip = weapon(1, 1.f, -1.f);
    whip->hou = 2.f;
    HeroTalentManager::Instance().abilitySysData.repulsion_distance = 0.5;
    monster->onTriggerEnter(whip->entity());
    EXPECT_NEAR(monster->entity().position().x, 12.5f, 1e-4f);
}

TEST_F(EnemyControllerTest, MultiHitWeaponsShareOneTimer) {
    EnemyController* monster = spawn(14, {10.f, 0.f, 0.f});  // 250 health
    float start = monster->curHp;
    Ability* a = weapon(5, 1.f, -1.f, "ability Multi Hit");
    Ability* b = weapon(6, 1.f, -1.f, "ability Multi Hit");
    a->hurtand = b->hurtand = 0.11f;
    for (int step = 0; step < 10; ++step) {  // 0.2 s of both touching
        monster->onTriggerStay(a->entity());
        monster->onTriggerStay(b->entity());
    }
    // One timer over both: 20 advances of 0.02 s pass 0.11 s three times (every sixth advance).
    EXPECT_FLOAT_EQ(start - monster->curHp, 3.f);
}

TEST_F(EnemyControllerTest, LastingContactsHitEveryHurtandAndCountOnlyWhatTheyDealt) {
    struct Case {
        int id;
        const char* tag;
        bool enters;  // the shields hit at once on entering
        int hits;     // over 30 steps of contact, every 0.11 s
    };
    for (Case c :
         {Case{7, "ability", true, 6}, {8, "ability", true, 6}, {5, "ability Multi Hit", false, 5}}) {
        SCOPED_TRACE(c.id);
        StatisticsManager::Instance().addNewAbi(c.id, 1);
        EnemyController* monster = spawn(14, {10.f, 0.f, 0.f});  // 250 health
        float start = monster->curHp;
        Ability* part = weapon(c.id, 7.f, -1.f, c.tag);
        part->hurtand = 0.11f;
        AbilityManager::Instance().abilityDataDic[c.id].hitNum = 1;  // the lasting contacts never wear out
        if (c.enters) monster->onTriggerEnter(part->entity());
        for (int step = 0; step < 30; ++step)
            monster->onTriggerStay(part->entity());
        EXPECT_FLOAT_EQ(start - monster->curHp, 7.f * static_cast<float>(c.hits));
        EXPECT_EQ(StatisticsManager::Instance().wispDic[c.id].hurtSum, 7 * c.hits);
        EXPECT_TRUE(part->entity().activeSelf());
        monster->entity().setActive(false);
    }
}

TEST_F(EnemyControllerTest, AWeaponPartWithoutItsWeaponIsLoggedOnceAndHurtsNobody) {
    EnemyController* monster = spawn(4, {10.f, 0.f, 0.f});
    engine::Entity* orphan = world().createEntity("orphanPart");
    orphan->setTag("ability Multi Hit");
    engine::LogCapture log;
    monster->onTriggerEnter(*orphan);
    for (int step = 0; step < 5; ++step)
        monster->onTriggerStay(*orphan);
    int lines = 0;
    for (const auto& line : log.lines())
        lines += line.find("??? == orphanPart") != std::string::npos ? 1 : 0;
    EXPECT_EQ(lines, 1);
    EXPECT_FLOAT_EQ(monster->curHp, monster->maxHp);
}

TEST_F(EnemyControllerTest, SkillPartsHitOnTouchAndTheBladesKeepHitting) {
    EnemyController* monster = spawn(20, {10.f, 0.f, 0.f});  // 1500 health
    monster->monsterData.speed = 0.0;
    engine::Entity* part = world().createEntity("skillPart");
    part->setTag("skill");
    auto& gen = part->addComponent<GenSkill>();
    SkillDataStruct data;
    data.minAtk = data.maxAtk = 10.f;
    data.exAtk = 5.f;
    data.twohurt = -0.01f;  // never critical
    data.hou = 1.f;
    data.hurtand = 0.05f;

    // Touching a fleeing-kind skill (8): 15 damage, a push of 1 from the origin, then flight.
    data.skillId = 8;
    gen.setSkillData(8, hero->ref(), data);
    monster->onTriggerEnter(*part);
    EXPECT_FLOAT_EQ(monster->maxHp - monster->curHp, 15.f);
    EXPECT_NEAR(monster->entity().position().x, 11.f, 1e-4f);
    EXPECT_EQ(monster->moveType, 7);

    // The blades (skill 4): a hit on every step, and one more each time the timer passes hurtand.
    float before = monster->curHp;
    data.skillId = 4;
    gen.setSkillData(4, hero->ref(), data);
    for (int step = 0; step < 3; ++step)
        monster->onTriggerStay(*part);  // 0.06 s: the timer passes once
    EXPECT_FLOAT_EQ(before - monster->curHp, 4 * 15.f);

    // Other skills do nothing while the contact lasts.
    before = monster->curHp;
    data.skillId = 2;
    gen.setSkillData(2, hero->ref(), data);
    monster->onTriggerStay(*part);
    EXPECT_FLOAT_EQ(monster->curHp, before);
}

TEST_F(EnemyControllerTest, HeroKillingTheMapBossEndsTheBattle) {
    EnemyController* boss = spawn(21, {10.f, 0.f, 0.f});
    boss->playHit(boss->curHp + 1.f, EnemyController::kNormalHit);
    seconds(0.6f);
    EXPECT_TRUE(StatisticsManager::Instance().isKillBoss);
    EXPECT_EQ(world().time.timeScale, 0.f);
}

TEST_F(EnemyControllerTest, TheWorldsContactsReachTheMonster) {
    // A weapon's trigger, as a weapon template carries it, over a monster: one hit on entering.
    EnemyController* monster = spawn(14, {10.f, 0.f, 0.f});
    monster->monsterData.speed = 0.0;
    Ability* bolt = weapon(3, 5.f, -1.f);
    bolt->entity().addComponent<engine::Rigidbody>().setBodyType(engine::BodyType::Kinematic);
    bolt->entity().addComponent<engine::CircleCollider>().isTrigger = true;
    bolt->entity().setPosition({10.f, 0.f, 0.f});
    frames(5);
    EXPECT_FLOAT_EQ(monster->maxHp - monster->curHp, 5.f);

    // A monster walking into the hero hurts it.
    player->maxHp = player->curHp = 1000.f;
    EnemyController* biter = spawn(4, {3.f, 0.f, 0.f});
    seconds(1.f);
    EXPECT_LT(player->curHp, 1000.f);
    EXPECT_GT(biter->entity().position().x, 0.5f);  // pushed back by the hero's body, not through it
}

TEST_F(EnemyControllerTest, ALifeEndedInsideAHitReactionOrFreezeStartsTheNextClean) {
    EnemyController* monster = spawn(14, {10.f, 0.f, 0.f});
    monster->playHit(1.f, EnemyController::kNormalHit);
    monster->frozen(5.f);
    ASSERT_TRUE(monster->isHit);
    monster->entity().setActive(false);  // taken back before the reaction ended
    monster->entity().setActive(true);
    EXPECT_FALSE(monster->isHit);
    EXPECT_EQ(monster->spriteRenderer->color, (engine::Vec3{1.f, 1.f, 1.f}));
    EXPECT_FLOAT_EQ(monster->myAnimator->speed, 1.f);
    EXPECT_TRUE(monster->isMove);
    EXPECT_FLOAT_EQ(monster->curHp, monster->maxHp);
}

}  // namespace
}  // namespace game
