/*
 * Covers guards that stay on their owner as child entities instead of being thrown. logic(level)
 * takes the stats in, and for the laurel setStart then plays a monster's touch: it may burst,
 * makes the owner immune for a while, hides for a cool down and comes back. The tests call both
 * directly and step the clock between the phases. Stats have to exist before logic, and monsters
 * before setStart, since the burst happens inside that call.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "game/abilities/Laurel.h"
#include "game/abilities/ShieldCap.h"
#include "game/abilities/ShieldCapS.h"
#include "tests/game/abilities/MeleeFixture.h"

namespace game::testing {
namespace {

// Adds a hero at (4, 6) whose GuardedOwner records the immunity a guard gives, so a test can read
// it from outside the weapon.
class GuardTest : public MeleeTest {
protected:
    void SetUp() override {
        // Has to come first: the hero is created in the world right after it, and it empties the
        // ability table so that each test starts without stats.
        MeleeTest::SetUp();
        hero = world().createEntity("hero");
        heroOwner = &hero->addComponent<GuardedOwner>();
        hero->setPosition({4.f, 6.f, 0.f});
    }
    // The laurel's stats: guards 1 s, cools down 4 s, bursts on up to 3 monsters without crits.
    AbilityDetailData& laurelStats(float exAtk) {
        AbilityDetailData& s = stats(23);
        s.ending = 1.f;
        s.coolTime = 4.f;
        s.exAtk = exAtk;
        s.hitNum = 3;
        // A chance below zero, so that even a roll of exactly 0 is no critical.
        s.twohurt = -0.01f;
        s.hou = 2.f;
        return s;
    }
    // Builds a new laurel on the hero with each call. Set the stats through laurelStats before
    // this, because logic reads them here.
    Laurel* laurelAt(int level) {
        Laurel* laurel = guard<Laurel>(*hero, "Laurel");
        laurel->logic(level);
        return laurel;
    }

    engine::Entity* hero = nullptr;
    GuardedOwner* heroOwner = nullptr;
};

TEST_F(GuardTest, AGuardRefreshesOnlyForAHigherLevel) {
    struct Case {
        const char* name;
        int id;
    };
    for (Case c : {Case{"ShieldCap", 7}, {"ShieldCapS", 8}, {"Laurel", 23}}) {
        SCOPED_TRACE(c.name);
        AbilityDetailData& s = stats(c.id);
        s.minAtk = s.maxAtk = 10.f;
        s.hurtand = 0.5f;
        s.weapon_range = 1.2f;
        GuardingWeapon* g = guard<GuardingWeapon>(*hero, c.name);
        g->logic(1);
        EXPECT_EQ(g->abilityLV, 1);
        EXPECT_GE(g->damage, 10.f);
        // Equal bounds still leave room for a small random part: a base of 10 may end up as much
        // as 1 higher, so the test checks a range.
        EXPECT_LE(g->damage, 11.f);
        EXPECT_FLOAT_EQ(g->hurtand, 0.5f);
        EXPECT_FLOAT_EQ(g->entity().localScale().x, 1.2f);
        EXPECT_EQ(g->entity().position(), engine::Vec3(4.f, 8.5f, 0.f));  // above the owner
        // The stats change while the level stays at 1, so a refresh that ignored the level would
        // show up in damage and hurtand.
        s.minAtk = s.maxAtk = 100.f;
        s.hurtand = 0.2f;
        float before = g->damage;
        g->logic(1);  // the same level: nothing
        EXPECT_FLOAT_EQ(g->damage, before);
        EXPECT_FLOAT_EQ(g->hurtand, 0.5f);
        g->logic(2);
        EXPECT_EQ(g->abilityLV, 2);
        EXPECT_GE(g->damage, 100.f);
        EXPECT_FLOAT_EQ(g->hurtand, 0.2f);
        hero->setPosition({10.f, 6.f, 0.f});  // a child: it goes with its owner
        EXPECT_EQ(g->entity().position(), engine::Vec3(10.f, 8.5f, 0.f));
        // Puts the hero back for the next guard in the loop, which is expected at (4, 8.5) again,
        // 2.5 above its owner.
        hero->setPosition({4.f, 6.f, 0.f});
    }
}

TEST_F(GuardTest, AGuardWhoseOwnerHasNoStatsIsToldOnceAndTriesAgainLater) {
    ShieldCap* shield = guard<ShieldCap>(*hero, "ShieldCap");
    engine::LogCapture log;
    shield->logic(1);
    shield->logic(1);
    // The level stays 0 after a failed try. That is what lets the later call with the same level 1
    // still count as higher and load the stats.
    EXPECT_EQ(shield->abilityLV, 0);
    EXPECT_TRUE(shield->entity().activeSelf());  // it is no pooled entity: it stays on its owner
    int told = 0;
    for (const auto& line : log.lines())
        told += line.find("武器 7") != std::string::npos ? 1 : 0;
    EXPECT_EQ(told, 1);
    stats(7);
    shield->logic(1);
    EXPECT_EQ(shield->abilityLV, 1);
}

TEST_F(GuardTest, ALaurelWithoutExAtkOnlyGuardsThenHidesForThePassiveCoolDown) {
    laurelStats(0.f);
    AbilityManager::Instance().abilitySysData.CD = 0.25;  // 4 s x 0.75 = 3 s
    // If this 0.5 counted in place of the 0.25, the cool down would last 2 s and the laurel would
    // be back about 3 s after the touch, while the check at 3.8 s expects it hidden.
    TalentManager::Instance().abilitySysData.CD = 0.5;    // not for the laurel
    TargetMonster* near = target({4.f, 8.f, 0.f}, 100.f);
    Laurel* laurel = laurelAt(1);
    EXPECT_TRUE(laurel->laurel->activeSelf());
    laurel->setStart();
    EXPECT_TRUE(laurel->isStart);
    EXPECT_TRUE(heroOwner->immune);
    EXPECT_FLOAT_EQ(laurel->spriteRenderer->alpha, 0.5f);
    EXPECT_FALSE(laurel->cir2D->enabled());
    EXPECT_TRUE(near->hits.empty());  // the touching monster is not hurt
    laurel->setStart();               // a second touch while guarding changes nothing
    seconds(0.9f);
    EXPECT_TRUE(heroOwner->immune);
    seconds(0.2f);
    EXPECT_FALSE(heroOwner->immune);
    EXPECT_TRUE(laurel->isCD);
    EXPECT_FALSE(laurel->laurel->activeSelf());
    EXPECT_TRUE(laurel->cir2D->enabled());
    EXPECT_FLOAT_EQ(laurel->spriteRenderer->alpha, 1.f);
    // The guard ends about 1 s after the touch and the 3 s cool down about 4 s after it. The clock
    // stands at 3.8 s here and at 4.2 s after the next step, on either side of that.
    seconds(2.7f);
    EXPECT_FALSE(laurel->laurel->activeSelf());
    seconds(0.4f);
    EXPECT_FALSE(laurel->isCD);
    EXPECT_TRUE(laurel->laurel->activeSelf());
    // The managers are singletons and outlive the test, so the reductions are taken back. A failed
    // EXPECT does not leave the function, so these lines still run.
    AbilityManager::Instance().abilitySysData.CD = 0.0;
    TalentManager::Instance().abilitySysData.CD = 0.0;
}

TEST_F(GuardTest, FromLevelSixABurstThatFinishesOrFindsNoneMakesTheLaurelReadyAtOnce) {
    struct Case {
        int level;
        float monsterHp;  // 0: no monster
        bool readyAtOnce;
    };
    const Case cases[] = {
        {5, 300.f, false},   // finished, but below level 6
        {6, 300.f, true},    // finished
        {6, 1000.f, true},   // 500 left: not above the 500 dealt, so it counts as finished
        {6, 1100.f, false},  // 600 left
        {6, 5000.f, false},  // not finished
        {6, 0.f, true},      // none found
        {7, 0.f, true},     {5, 0.f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "level " << c.level << " hp " << c.monsterHp);
        laurelStats(1.f);
        TargetMonster* m = c.monsterHp > 0.f ? target({4.f, 9.f, 0.f}, c.monsterHp) : nullptr;
        Laurel* laurel = laurelAt(c.level);
        laurel->setStart();
        if (m != nullptr) {
            // The hits are read before the monster is destroyed, as the pointer must not be used
            // afterwards.
            EXPECT_EQ(m->hits.size(), 1u);
            m->entity().destroy();
        }
        // Being ready at once means no guard phase at all: no immunity, and a collider that stays
        // on for the next touch. Otherwise the guard has begun and the collider is off.
        EXPECT_EQ(laurel->isStart, !c.readyAtOnce);
        EXPECT_EQ(heroOwner->immune, !c.readyAtOnce);
        EXPECT_EQ(laurel->cir2D->enabled(), c.readyAtOnce);
        EXPECT_EQ(laurel->curHitNum, 0);
        // Past the 1 s guard but well inside the cool down, so a laurel that did guard is now
        // hidden and cooling.
        seconds(1.2f);
        EXPECT_EQ(laurel->isCD, !c.readyAtOnce);
        EXPECT_EQ(laurel->laurel->activeSelf(), c.readyAtOnce);
        laurel->entity().destroy();
        // Already false when the guard ended as expected. Setting it keeps one failed case from
        // spoiling the next.
        heroOwner->immune = false;
        frames(1);
    }
}

TEST_F(GuardTest, ABurstDealsAThousandOnACriticalElseFiveHundredToAtMostHitNumMonsters) {
    struct Case {
        float twohurt;
        int hitNum;
        float dealt;
        size_t hurt;  // of the five monsters in reach
    };
    // A twohurt of 1 makes the burst critical and -0.01 rules that out. A hitNum of 10 is capped
    // by the five monsters in reach, and a hitNum of 0 still hurts one.
    for (Case c :
         {Case{1.f, 3, 1000.f, 3}, {-0.01f, 3, 500.f, 3}, {-0.01f, 10, 500.f, 5}, {-0.01f, 0, 500.f, 1}}) {
        SCOPED_TRACE(::testing::Message() << c.twohurt << " " << c.hitNum);
        AbilityDetailData& s = laurelStats(1.f);
        s.twohurt = c.twohurt;
        s.hitNum = c.hitNum;
        std::vector<TargetMonster*> monsters;
        // The five stand at x 3 to 5 and y 9, at most about 1.1 units from the laurel at (4, 8.5).
        // With 9000 health none is finished by a hit of 1000.
        for (int i = 0; i < 5; ++i)
            monsters.push_back(target({3.f + 0.5f * static_cast<float>(i), 9.f, 0.f}, 9000.f));
        target({4.f, 13.f, 0.f}, 9000.f);  // beyond 3.5 units of the laurel
        Laurel* laurel = laurelAt(2);
        laurel->setStart();
        size_t hurt = 0;
        for (TargetMonster* m : monsters) {
            // Which monsters are picked is left open. The test counts how many were hurt and
            // checks what each of those took.
            if (m->hits.empty()) continue;
            ++hurt;
            EXPECT_FLOAT_EQ(m->hits[0], c.dealt);
            EXPECT_EQ(m->types[0], Laurel::kBurstHitType);
        }
        EXPECT_EQ(hurt, c.hurt);
        EXPECT_EQ(laurel->curHitNum, 0);
        laurel->entity().destroy();
        // Goes by name instead of through the vector, because the far monster was not put in it
        // and would otherwise stay for the next case.
        for (auto& e : world().roots())
            if (e->name() == "monster") e->destroy();
        frames(1);
    }
}

TEST_F(GuardTest, ALaurelWithoutItsChildIsToldOnceAndNeverGuards) {
    laurelStats(0.f);
    engine::LogCapture log;
    Laurel* laurel = guard<Laurel>(*hero, "Laurel", "laurel");
    laurel->logic(1);
    // A higher level does not get past the absent child either, so the level stays 0 and the log
    // still holds one line.
    laurel->logic(2);
    laurel->setStart();
    EXPECT_EQ(laurel->abilityLV, 0);
    EXPECT_FALSE(laurel->isStart);
    EXPECT_FALSE(heroOwner->immune);
    int told = 0;
    for (const auto& line : log.lines())
        told += line.find("laurel") != std::string::npos ? 1 : 0;
    EXPECT_EQ(told, 1);
}

}  // namespace
}  // namespace game::testing
