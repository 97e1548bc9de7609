/*
 * Fires single weapons in a running headless battle world and checks what is left afterwards: the
 * health each monster lost, the damage recorded under the weapon's id, and which pooled entities
 * are still active. A test sets a weapon's stats first, places monsters that stand still, attacks,
 * then lets frames run, since hits only come about as the world steps. Most attacks are launched
 * by hand from the pool; the cool-down test leaves firing to the battle loop, and the shield is
 * added to the hero instead. Stats and damage records live in singletons shared with the code
 * under test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "game/abilities/Needle.h"
#include "game/abilities/WeaponOwner.h"
#include "game/abilities/WeaponTable.h"
#include "tests/game/battle/WorldFixture.h"

namespace game {
namespace {

// Weapons fired in a running battle world, from small weapon templates that stand in front of the
// game's own, against real monsters.
class WeaponHitTest : public testing::WorldTest {
protected:
    // The order matters: roots are read from the first on, so a small template hides the game's
    // own at the same path, and whatever the fixture folder lacks still comes from the game's
    // content.
    std::vector<std::filesystem::path> resourceRoots() const override {
        return {GAME_BATTLE_FIXTURES "/weapons", HORDE_CONTENT_DIR};
    }

    // The hero owns weapon `id` with these stats: damage 2 (r in [1, 2] rounds up), speed 20.
    AbilityDetailData& own(int id) {
        // The returned reference points into the manager's own dictionary, so a test can adjust a
        // field after the call and the battle sees it. Erasing the entry ends the reference.
        AbilityManager::Instance().abilityDic.set(id, 1);
        AbilityDetailData& s = AbilityManager::Instance().abilityDataDic[id];
        s.abilityId = id;
        s.minAtk = s.maxAtk = 1.f;
        s.flay = 20.f;
        s.ending = 3.f;
        s.weapons_num = 1;
        s.weapon_range = 1.f;
        s.hitNum = 1;
        s.coolTime = 1000.f;  // the loop leaves it alone unless a test fires it
        return s;
    }
    EnemyController* standing(engine::Vec3 at) {
        EnemyController* m = spawn(4, at);
        m->monsterData.speed = 0.0;
        return m;
    }
    // Does by hand what the loop does when a cool-down runs out. The sync comes first so that
    // monsters placed a moment ago have their colliders in position before the weapon looks for
    // them. The id must be in the weapon table, as the entry is used unchecked; the result is null
    // when no shot could be launched.
    Ability* fireOnce(int id, engine::Entity& owner, int onwerId = 0) {
        physics->syncTransforms();
        const WeaponEntry* entry = weaponEntry(id);
        Ability* shot = launchFromPool(*entry, owner.ref(), onwerId);
        if (shot != nullptr) fireWeapon(*shot, *entry, owner.position());
        return shot;
    }
    // Health lost is measured against maxHp, so a test that raises a monster's health has to set
    // curHp and maxHp together.
    static float taken(const EnemyController* m) { return m->maxHp - m->curHp; }
    size_t activeIn(std::string_view name) {
        size_t n = 0;
        for (engine::Entity* e : pool->namedPool(name)->list)
            n += e->activeSelf() ? 1 : 0;
        return n;
    }
};

// At speed 20 the bolt would reach the fourth monster, 24 units away, in 1.2 s. The test runs for
// 2 s and the bolt may live for 3, so only its hit count can have ended it and spared that
// monster.
TEST_F(WeaponHitTest, ABoltWithThreeHitsPassesTwoMonstersAndEndsAtTheThird) {
    own(3).hitNum = 3;
    StatisticsManager::Instance().wispDic[3].id = 3;
    std::vector<EnemyController*> line;
    for (float x : {6.f, 12.f, 18.f, 24.f})
        line.push_back(standing({x, 0.f, 0.f}));
    Ability* bolt = fireOnce(3, *hero);
    ASSERT_NE(bolt, nullptr);
    seconds(2.f);
    EXPECT_FALSE(bolt->entity().activeSelf());
    for (size_t i = 0; i < 3; ++i)
        EXPECT_GT(taken(line[i]), 0.f) << i;
    EXPECT_EQ(taken(line[3]), 0.f);
    EXPECT_EQ(StatisticsManager::Instance().wispDic[3].hurtSum,
              static_cast<int>(taken(line[0]) + taken(line[1]) + taken(line[2])));
}

TEST_F(WeaponHitTest, ACriticalIsDoubledOnceAndRecordedAsDealt) {
    own(3).twohurt = 1.f;  // 100 percent points: always critical
    StatisticsManager::Instance().wispDic[3].id = 3;
    EnemyController* target = standing({6.f, 0.f, 0.f});
    Ability* bolt = fireOnce(3, *hero);
    ASSERT_NE(bolt, nullptr);
    // The shot's own damage, read before it hits, is the undoubled value. With damage 2 a critical
    // must take 4; doubling again on the monster's side would take 8.
    float damage = bolt->damage;
    seconds(1.f);
    EXPECT_FLOAT_EQ(taken(target), 2.f * damage);
    EXPECT_EQ(StatisticsManager::Instance().wispDic[3].hurtSum, static_cast<int>(2.f * damage));
}

// An owner other than the hero, which answers from its own record and gives null for any other
// weapon id.
class Partner : public engine::Component, public WeaponOwner {
public:
    AbilityDetailData record;
    const AbilityDetailData* ownerStats(int id) const override {
        return id == record.abilityId ? &record : nullptr;
    }
    engine::Vec2 getDirVec() const override { return {1.f, 0.f}; }
    bool facesRight() const override { return true; }
};

TEST_F(WeaponHitTest, ANeedleEndedByItsHitStillChainsAndTheNextKeepsItsOwner) {
    engine::Entity* partnerEntity = world().createEntity("partner");
    auto& partner = partnerEntity->addComponent<Partner>();
    // The record is a copy, so it outlives the two erasures below. They leave the partner as the
    // only source of stats for weapon 17, and a chained needle that asked the hero's data would
    // find none.
    partner.record = own(17);
    partner.record.weapons_num = 2;
    AbilityManager::Instance().abilityDic.erase(17);
    AbilityManager::Instance().abilityDataDic.erase(17);
    EnemyController* first = standing({6.f, 0.f, 0.f});
    standing({6.f, 8.f, 0.f});
    Ability* needle = fireOnce(17, *partnerEntity, 4);
    ASSERT_NE(needle, nullptr);
    EXPECT_EQ(needle->onwerId, 4);
    // Stepping one frame at a time stops right at the first hit, while the chained needle is still
    // flying. Six units at speed 20 take about 0.3 s, or 15 frames, well within the 50 allowed.
    for (int i = 0; i < 50 && taken(first) == 0.f; ++i)
        frames(1);
    ASSERT_GT(taken(first), 0.f);
    EXPECT_FALSE(needle->entity().activeSelf()) << "one hit allowed";
    std::vector<Needle*> needles;
    for (engine::Entity* e : pool->namedPool("Needle")->list) {
        if (e->activeSelf()) needles.push_back(e->getComponent<Needle>());
    }
    ASSERT_EQ(needles.size(), 1u);
    EXPECT_EQ(needles[0]->curAmonut, 2);
    EXPECT_EQ(needles[0]->onwerId, 4);
    EXPECT_EQ(needles[0]->player, partnerEntity->ref());
}

// The two reductions add up: 2 s * (1 - 0.1 - 0.15) = 1.5 s. Bolts are due at 1.5, 3.0 and 4.5 s
// and live 1 s each, so every check 0.1 s before a shot finds none and every check 0.1 s after
// finds exactly one.
TEST_F(WeaponHitTest, TheHeroFiresOnItsShortenedCoolDownAndBrokenWeaponsAreToldOnce) {
    AbilityManager::Instance().abilitySysData.CD = 0.1;
    TalentManager::Instance().abilitySysData.CD = 0.15;
    AbilityDetailData& staff = own(3);
    staff.coolTime = 2.f;  // every 1.5 s
    staff.flay = 1.f;      // slow enough never to reach the monster
    staff.ending = 1.f;
    for (int broken : {19, 21, 9})  // no behaviour; a cap without its "cap"; arrows without a weapon
        own(broken).coolTime = 0.f;
    standing({30.f, 0.f, 0.f});
    physics->syncTransforms();
    engine::LogCapture log;
    struct Step {
        float at;
        size_t bolts;
    };
    float now = 0.f;
    for (Step step : {Step{1.4f, 0}, {1.6f, 1}, {2.9f, 0}, {3.1f, 1}, {4.4f, 0}, {4.6f, 1}}) {
        seconds(step.at - now);
        now = step.at;
        EXPECT_EQ(activeIn("Staff"), step.bolts) << step.at;
    }
    for (const char* fault :
         {"武器 19 没有武器行为", "武器 21 模板缺少子节点 cap", "武器 9 对象池实体没有武器组件"}) {
        // With a cool-down of zero a broken weapon could fail in each of the 230 frames run above,
        // yet its message may appear only once.
        int told = 0;
        for (const std::string& line : log.lines())
            told += line.find(fault) != std::string::npos ? 1 : 0;
        EXPECT_EQ(told, 1) << fault;
    }
    EXPECT_EQ(activeIn("Cap"), 0u);
    EXPECT_EQ(activeIn("Arrows"), 0u);
    EXPECT_LE(pool->namedPool("Cap")->list.size(), 1u) << "a shot given up goes back to its pool";
}

// The melee, area and guarding weapons hurt by lasting or short contacts; what they record is what the
// monsters took.
TEST_F(WeaponHitTest, AWhipLashHitsTheMonsterBesideTheHeroOnce) {
    own(1);
    StatisticsManager::Instance().wispDic[1].id = 1;
    EnemyController* beside = standing({2.f, 0.f, 0.f});
    EnemyController* behind = standing({-2.f, 0.f, 0.f});
    Ability* lash = fireOnce(1, *hero);
    ASSERT_NE(lash, nullptr);
    seconds(0.5f);
    EXPECT_FALSE(lash->entity().activeSelf());
    EXPECT_GT(taken(beside), 0.f);
    EXPECT_EQ(taken(behind), 0.f);  // the hero faces right
    EXPECT_EQ(StatisticsManager::Instance().wispDic[1].hurtSum, static_cast<int>(taken(beside)));
}

// The run lasts 2.8 s against a life of 2.6 s, so the doodle has ended by the last checks. Health
// of 1000 keeps the monster alive through all the hits of 2.
TEST_F(WeaponHitTest, ADoodlesAreaHurtsAgainEveryHurtandOnceItHasLanded) {
    AbilityDetailData& s = own(5);
    s.hurtand = 0.25f;
    s.ending = 2.6f;
    StatisticsManager::Instance().wispDic[5].id = 5;
    EnemyController* target = standing({6.f, 0.f, 0.f});
    target->curHp = target->maxHp = 1000.f;
    Ability* doodle = fireOnce(5, *hero);
    ASSERT_NE(doodle, nullptr);
    seconds(0.5f);
    EXPECT_EQ(taken(target), 0.f);  // in flight, the area is off
    seconds(2.3f);
    EXPECT_FALSE(doodle->entity().activeSelf());
    EXPECT_GE(taken(target), 2.f * 3.f);  // several hits of 2 while it sat
    EXPECT_EQ(StatisticsManager::Instance().wispDic[5].hurtSum, static_cast<int>(taken(target)));
}

TEST_F(WeaponHitTest, TheShieldHurtsAtOnceAndAgainWhileTheMonsterStays) {
    AbilityDetailData& s = own(7);
    s.hurtand = 0.2f;
    StatisticsManager::Instance().wispDic[7].id = 7;
    EnemyController* target = standing({0.f, 4.f, 0.f});
    target->curHp = target->maxHp = 1000.f;
    player->AddAbility(7, 1);
    ASSERT_NE(hero->find("ShieldCap"), nullptr);
    seconds(1.f);
    EXPECT_GE(taken(target), 2.f * 3.f);
    EXPECT_EQ(StatisticsManager::Instance().wispDic[7].hurtSum, static_cast<int>(taken(target)));
    EXPECT_TRUE(hero->find("ShieldCap")->activeSelf());  // it never wears out
}

}  // namespace
}  // namespace game
