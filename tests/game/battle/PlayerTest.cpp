/*
 * Tests the hero in a running battle world: damage, death and revival, weapon clocks, guard
 * weapons, skill levels and movement. Hits go in through printPlayerHp, which passes immunity,
 * defence and buffs before it lowers curHp; at zero health it either opens the revive offer, seen
 * as ui->showAd being set, or ends the battle. Much of the state sits in singletons such as
 * AbilityManager, BuffManager and GameSettings that outlive a test, so the fixtures and tests set
 * and clear what they touch. Time moves only through frames() and seconds(), at 0.02 s a frame.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/Joystick.h"
#include "game/abilities/Laurel.h"
#include "game/abilities/ShieldCapS.h"
#include "game/battle/BuffManager.h"
#include "game/battle/VirtualJoystick.h"
#include "game/frame/GameEntry.h"
#include "game/frame/GameSettings.h"
#include "game/skills/PartnerManager.h"
#include "game/skills/SkillManager.h"
#include "tests/game/battle/WorldFixture.h"

namespace game {
namespace {

using testing::WorldTest;

// Gives the hero 1000 health and starts without buffs or held keys, so that the losses in the
// tests can be read straight from curHp.
class PlayerTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        BuffManager::Instance().OnDestory();
        VirtualJoystick::keyboardAxes = {};
        player->maxHp = player->curHp = 1000.f;
    }
    void TearDown() override {
        VirtualJoystick::keyboardAxes = {};
        // The static pointer may refer to a GameEntry on a test's own stack, so it must not
        // outlast that test.
        GameEntry::Instance = nullptr;
        WorldTest::TearDown();
    }
    void addBuff(BuffType type, float time, float value) {
        BuffManager::Instance().AddBuff(type, BuffBase(type, time, value));
        BuffManager::Instance().OnUpdate();  // active from the next update
    }
    // Kills the hero and says whether the revive offer opened.
    bool dieOffersRevive() {
        // Cleared first, so that an offer left from an earlier death cannot be taken for a new
        // one.
        ui->showAd = nullptr;
        // Zero still counts as immune, so the timer has to be below it for the hit to land.
        player->immunityTime = -1.f;
        // The 10000 on top of the current health makes the hit deadly whatever defence the records
        // add up to.
        player->printPlayerHp(player->curHp + 10000.f);
        return static_cast<bool>(ui->showAd);
    }
};

TEST_F(PlayerTest, DamageIntakeTakesDefenceAndExtraHurtButAtLeastOne) {
    struct Case {
        float damage;
        double passiveDef, talentDef, heroDef;
        float addHurt;
        float loss;
    };
    // The loss is damage plus the AddHurt value minus the three defences, and at least 1. For
    // example, 50 - 15 = 35, and 10 + 4 - 12 = 2; a hit of 0.5 without any defence is raised to 1.
    const Case cases[] = {
        {10.f, 5.0, 5.0, 5.0, 0.f, 1.f},   // DEF 15 against 10: still 1
        {50.f, 5.0, 5.0, 5.0, 0.f, 35.f},  // all three records count
        {10.f, 0.0, 0.0, 0.0, 5.f, 15.f},  // the AddHurt buff adds before defence
        {10.f, 0.0, 12.0, 0.0, 4.f, 2.f}, {0.5f, 0.0, 0.0, 0.0, 0.f, 1.f},
    };
    for (const Case& c : cases) {
        AbilityManager::Instance().abilitySysData.DEF = c.passiveDef;
        TalentManager::Instance().abilitySysData.DEF = c.talentDef;
        HeroTalentManager::Instance().abilitySysData.DEF = c.heroDef;
        // Drops the AddHurt buff of the case before, which lasts 10 s and would otherwise add to
        // this one.
        BuffManager::Instance().OnDestory();
        if (c.addHurt > 0.f) addBuff(BuffType::AddHurt, 10.f, c.addHurt);
        player->curHp = 1000.f;
        player->printPlayerHp(c.damage);
        EXPECT_FLOAT_EQ(1000.f - player->curHp, c.loss) << c.damage;
    }
}

TEST_F(PlayerTest, HitFlashesAndTheHeavyHitShakeFollowThePlayersSettings) {
    engine::Material stand;
    // Lends the hero a material when it has none, since the flash is read back from the material's
    // _BeAttack value.
    if (player->material == nullptr) player->material = &stand;
    engine::Camera* camera = engine::Camera::main();
    if (camera == nullptr) camera = &world().createEntity("Main Camera")->addComponent<engine::Camera>();
    struct Case {
        bool flash, shake;
        float damage;
        bool flashed, shook;
    };
    // The last case separates the two effects: a hit of 10 flashes but does not shake even with
    // both settings on, while a hit of 100 does both.
    for (const Case& c : {Case{true, true, 100.f, true, true}, Case{false, true, 100.f, false, true},
                          Case{true, false, 100.f, true, false}, Case{true, true, 10.f, true, false}}) {
        SCOPED_TRACE(std::to_string(c.flash) + std::to_string(c.shake) + " " + std::to_string(c.damage));
        GameSettings::setHitFlash(c.flash);
        GameSettings::setScreenShake(c.shake);
        // Flash, shake, health and immunity are reset for each case; otherwise the effect or the
        // immunity of the previous hit would decide this one.
        player->material->SetInt("_BeAttack", 0);
        player->shakeTime = 0.f;
        player->curHp = 1000.f;
        player->immunityTime = -1.f;
        player->printPlayerHp(c.damage);
        EXPECT_EQ(player->material->GetInt("_BeAttack"), c.flashed ? 1 : 0);
        // Called by hand so that the shake reaches the camera without a whole frame being run.
        player->lateUpdate();
        const bool moved = camera->viewShake.x != 0.f || camera->viewShake.y != 0.f;
        EXPECT_EQ(moved, c.shook);
    }
    seconds(1.f);
    EXPECT_EQ(camera->viewShake.x, 0.f) << "the shake dies away";
    EXPECT_EQ(camera->viewShake.y, 0.f);
    GameSettings::setHitFlash(true);
    GameSettings::setScreenShake(true);
    // The lent material dies with this function while the hero lives on until TearDown, so the
    // pointer has to go first.
    if (player->material == &stand) player->material = nullptr;
}

// Two separate guards are tried: the isImmunity flag and the immunityTime countdown. A hit lands
// only when the flag is off and the timer is below zero.
TEST_F(PlayerTest, ImmunityIgnoresDamage) {
    player->isImmunity = true;
    player->printPlayerHp(100.f);
    EXPECT_FLOAT_EQ(player->curHp, 1000.f);
    player->isImmunity = false;
    player->immunityTime = 0.f;  // 0 still protects
    player->printPlayerHp(100.f);
    EXPECT_FLOAT_EQ(player->curHp, 1000.f);
    player->immunityTime = -0.01f;
    player->printPlayerHp(100.f);
    EXPECT_FLOAT_EQ(player->curHp, 900.f);
}

TEST_F(PlayerTest, ReviveGivesFullHealthThreeSecondsOfImmunityAndSixtySecondsOfCoolDown) {
    ASSERT_TRUE(dieOffersRevive());
    EXPECT_EQ(world().time.timeScale, 0.f);
    player->revive();
    EXPECT_EQ(world().time.timeScale, 1.f);
    EXPECT_FLOAT_EQ(player->curHp, player->maxHp);
    EXPECT_EQ(gm->skillMonsterNum, DbManager::Instance().getHeroDataById(1)->needs);  // the skill fired

    // The two checks lie on either side of the 3 s limit: 2.9 s after the revive the hit is
    // ignored, and at 3.1 s it costs its full 100.
    seconds(2.9f);
    player->printPlayerHp(100.f);
    EXPECT_FLOAT_EQ(player->curHp, player->maxHp);  // still immune
    seconds(0.2f);
    player->printPlayerHp(100.f);
    EXPECT_FLOAT_EQ(player->curHp, player->maxHp - 100.f);

    // 2.9 + 0.2 + 37 gives about 40 s, short of the 60 s cool-down, so this death loses the
    // battle; 21 s more make about 61 s.
    seconds(37.f);  // 40 s of real time since the revive
    EXPECT_FALSE(dieOffersRevive());
    EXPECT_TRUE(gm->isGameOver);
    gm->isGameOver = false;  // the lost battle played on, to see the cool-down run out
    // A hero at zero health ignores hits, so without this refill the next deadly blow would do
    // nothing and no offer could open.
    player->curHp = player->maxHp;
    seconds(21.f);  // 61 s: the revive cool-down ran on while paused
    EXPECT_TRUE(dieOffersRevive());
}

TEST_F(PlayerTest, AHeroAtZeroHealthIgnoresFurtherHitsUntilRevived) {
    ASSERT_TRUE(dieOffersRevive());
    const float dead = player->curHp;
    // Forgets the first offer, so that a second one opened by the next hit would show.
    ui->showAd = nullptr;
    player->printPlayerHp(50.f);  // another biter in the same step
    EXPECT_FLOAT_EQ(player->curHp, dead);
    EXPECT_FALSE(ui->showAd);  // the offer is not opened again

    player->revive();
    // Outlasts the 3 s of immunity given by the revive, or the deadly hit below would be ignored.
    seconds(3.1f);
    world().time.timeScale = 1.f;
    player->printPlayerHp(player->curHp + 10.f);  // dies again: within a minute, so the battle is lost
    EXPECT_LE(player->curHp, 0.f);
    EXPECT_EQ(world().time.timeScale, 0.f);
    EXPECT_FALSE(ui->showAd);
}

TEST_F(PlayerTest, NoReviveOfferWhileTheVideoCoolsDown) {
    GameEntry entry;
    entry.adTimer = 12.f;
    GameEntry::Instance = &entry;
    // This buff is here to be cleared: it would last 10 s, so finding it gone right after the
    // death shows that losing removed it.
    addBuff(BuffType::ReverseMove, 10.f, 0.f);
    EXPECT_FALSE(dieOffersRevive());
    EXPECT_EQ(world().time.timeScale, 0.f);
    EXPECT_FALSE(BuffManager::Instance().ReverseMove());  // the lost battle clears the buffs
    GameEntry::Instance = nullptr;
}

// The passive and talent reductions shorten the 2 s cool-down to 2 x (1 - 0.15 - 0.10) = 1.5 s,
// which gives shots at 1.5, 3, 4.5 and 6 s within the 6.2 s run. Unreduced it would be three
// shots, and with the hero talent's 0.5 counted in, many more.
TEST_F(PlayerTest, WeaponFiresWhenItsReducedCoolDownRunsOut) {
    AbilityManager& abilities = AbilityManager::Instance();
    abilities.abilityDic.clear();
    abilities.abilityDataDic.clear();
    abilities.abilityDic.set(3, 1);
    abilities.abilityDataDic[3].abilityId = 3;
    abilities.abilityDataDic[3].coolTime = 2.f;
    abilities.abilitySysData.CD = 0.15;
    TalentManager::Instance().abilitySysData.CD = 0.10;
    HeroTalentManager::Instance().abilitySysData.CD = 0.5;  // not part of the weapons' cool-down
    int shots = 0;
    float last = 0.f;
    for (int frame = 0; frame < 310; ++frame) {  // 6.2 s of game time
        frames(1);
        float now = abilities.abilityDataDic[3].curTime;
        // The clock rises from frame to frame and drops back when the weapon fires, so a fall in
        // curTime counts as one shot.
        if (now < last) ++shots;
        last = now;
    }
    EXPECT_EQ(shots, 4);  // every 1.5 s, on the frame that reaches it
    abilities.abilityDic.clear();
    abilities.abilityDataDic.clear();
}

TEST_F(PlayerTest, WeaponsWithoutAFiringRowKeepTheirClock) {
    AbilityManager& abilities = AbilityManager::Instance();
    abilities.abilityDic.clear();
    for (int id : {7, 19, 23}) {
        abilities.abilityDic.set(id, 1);
        abilities.abilityDataDic[id].coolTime = 0.1f;
    }
    // 20 frames are 0.4 s, four times the cool-down of 0.1 s, so a clock that ran at all would
    // show.
    frames(20);
    for (int id : {7, 19, 23})
        EXPECT_FLOAT_EQ(abilities.abilityDataDic[id].curTime, 0.f) << id;
    abilities.abilityDic.clear();
    abilities.abilityDataDic.clear();
}

// Removal takes two steps: the shield is switched off within the call, but the entity is gone from
// the hero's children only after the next frame.
TEST_F(PlayerTest, EvolvingTheShieldTakesAwayTheOldShield) {
    engine::Entity* shield = hero->createChild("ShieldCap");
    engine::LogCapture log;
    player->updateAbilityS(7, 8);
    EXPECT_FALSE(shield->activeSelf());  // stops hurting at once
    frames(1);
    EXPECT_EQ(hero->find("ShieldCap"), nullptr);
    EXPECT_TRUE(log.contains("updateAbilityS === 8"));
    EXPECT_TRUE(log.contains("updateAbilityS heroData.wisp=== 1"));
}

// Adds what building a guard weapon needs: resource roots that hold the templates, and data rows
// for weapons 7, 8 and 23. The rows live in a singleton, so TearDown empties them.
class GuardBuildTest : public PlayerTest {
protected:
    void SetUp() override {
        PlayerTest::SetUp();
        engine::Resources::setRoots({GAME_BATTLE_FIXTURES "/weapons", HORDE_CONTENT_DIR});
        for (int id : {7, 8, 23}) {
            AbilityDetailData& s = AbilityManager::Instance().abilityDataDic[id];
            s.abilityId = id;
            s.minAtk = s.maxAtk = 10.f;
            s.weapon_range = 1.f;
            s.ending = 1.f;
            s.coolTime = 2.f;
        }
    }
    void TearDown() override {
        AbilityManager::Instance().abilityDataDic.clear();
        PlayerTest::TearDown();
    }
    // Null when the hero has no child of that name, and also when the child lacks a component of
    // type T.
    template <typename T>
    T* guardNamed(const char* name) {
        engine::Entity* e = hero->find(name);
        return e != nullptr ? e->getComponent<T>() : nullptr;
    }
};

TEST_F(GuardBuildTest, TheHeroBuildsEachGuardOnceAndRefreshesItOnEveryLevel) {
    struct Case {
        int id;
        const char* name;
    };
    for (Case c : {Case{7, "ShieldCap"}, {23, "Laurel"}}) {
        SCOPED_TRACE(c.name);
        player->AddAbility(c.id, 1);
        Ability* guard = guardNamed<Ability>(c.name);
        ASSERT_NE(guard, nullptr);
        EXPECT_TRUE(guard->entity().activeSelf());
        EXPECT_EQ(guard->player.get(), hero);
        EXPECT_EQ(guard->abilityLV, 1);
        EXPECT_NEAR(guard->entity().position().y, hero->position().y + 2.5f, 1e-4f);
        player->AddAbility(c.id, 2);
        // The same pointer with a higher level shows that the second call refreshed the guard it
        // found instead of building another.
        EXPECT_EQ(guardNamed<Ability>(c.name), guard);
        EXPECT_EQ(guard->abilityLV, 2);
        // The children are counted because a lookup by name returns one entity and would hide a
        // duplicate.
        int copies = 0;
        for (const auto& child : hero->children())
            copies += child->name() == c.name ? 1 : 0;
        EXPECT_EQ(copies, 1);
    }
}

// The old shield's level 3 is not carried over: the evolved one starts at level 1.
TEST_F(GuardBuildTest, TheEvolvedShieldReplacesTheShield) {
    player->AddAbility(7, 3);
    player->updateAbilityS(7, 8);
    frames(1);
    EXPECT_EQ(hero->find("ShieldCap"), nullptr);
    auto* evolved = guardNamed<ShieldCapS>("ShieldCapS");
    ASSERT_NE(evolved, nullptr);
    EXPECT_EQ(evolved->abilityId, 8);
    EXPECT_EQ(evolved->abilityLV, 1);
}

TEST_F(GuardBuildTest, AGuardWithoutATemplateIsToldOnceAndNotBuilt) {
    // Replaces the roots set in SetUp with one that has no templates, so both calls below fail to
    // find the laurel, yet the path may be logged just once.
    engine::Resources::setRoots({std::string(HORDE_TEST_DATA_DIR) + "/no-content"});
    engine::LogCapture log;
    player->AddAbility(23, 1);
    player->AddAbility(23, 2);
    int told = 0;
    for (const auto& line : log.lines())
        told += line.find("Prefabs/Ability/Laurel") != std::string::npos ? 1 : 0;
    EXPECT_EQ(told, 1);
    EXPECT_EQ(hero->find("Laurel"), nullptr);
}

TEST_F(GuardBuildTest, AMonsterTouchingTheLaurelMakesTheHeroImmuneForItsGuard) {
    player->AddAbility(23, 1);
    auto* laurel = guardNamed<Laurel>("Laurel");
    ASSERT_NE(laurel, nullptr);
    EnemyController* enemy = spawn(4, {30.f, 0.f, 0.f});
    enemy->monsterData.speed = 0.0;
    // The contact is delivered directly, so the test does not depend on physics bringing together
    // the hero and a monster placed 30 away with speed 0.
    enemy->onTriggerEnter(*laurel->laurel);
    EXPECT_FLOAT_EQ(enemy->curHp, enemy->maxHp);  // the laurel guards, it does not hurt
    EXPECT_TRUE(laurel->isStart);
    EXPECT_TRUE(player->isImmunity);
    float hp = player->curHp;
    player->printPlayerHp(100.f);
    EXPECT_FLOAT_EQ(player->curHp, hp);
    seconds(1.2f);
    EXPECT_FALSE(player->isImmunity);
    player->printPlayerHp(100.f);
    EXPECT_LT(player->curHp, hp);
}

// The maximum becomes 1000 x (1 + 0.2) = 1200 while current health stays at 1000, so the bar
// shrinks to 1000 / 1200. Healing by 500 then stops at 1200, not 1500.
TEST_F(PlayerTest, MaximumRisesButCurrentHealthStays) {
    player->heroData.hp = 1000;
    player->curHp = 1000.f;
    TalentManager::Instance().abilitySysData.maximum_HP = 0.2;
    player->updateMaxHp();
    EXPECT_FLOAT_EQ(player->maxHp, 1200.f);
    EXPECT_FLOAT_EQ(player->curHp, 1000.f);
    ASSERT_NE(player->hpImage, nullptr);
    EXPECT_FLOAT_EQ(player->hpImage->fillAmount, 1000.f / 1200.f);
    EXPECT_FLOAT_EQ(player->hpImage->entity().localScale().x, 1000.f / 1200.f);
    player->AddHp(500.f);
    EXPECT_FLOAT_EQ(player->curHp, 1200.f);
}

TEST_F(PlayerTest, SkillRisesAtLevelsFiveFifteenAndTwentyFive) {
    struct Case {
        int level;
        int skillLv;
    };
    // Levels 6, 16 and 30 check that a level between or beyond the thresholds changes nothing. The
    // skill and the partners have to rise together.
    for (Case c : {Case{5, 2}, {6, 2}, {15, 3}, {16, 3}, {25, 4}, {30, 4}}) {
        player->isUpdateSkill(c.level);
        EXPECT_EQ(SkillManager::Instance().skillDataStruct.skillLV, c.skillLv) << c.level;
        EXPECT_EQ(PartnerManager::Instance().skillLv, c.skillLv) << c.level;
    }
}

// A skill raised ahead of the hero (the development runs' skill level) keeps its numbers when the hero
// then reaches level 5: its level 2 would be added a second time on top of level 4.
TEST_F(PlayerTest, ASkillRaisedAheadIsNotTakenBack) {
    for (int level : {5, 15, 25})
        player->isUpdateSkill(level);
    // Taken by value, so it keeps the numbers from before the repeated call for the comparison.
    const SkillDataStruct top = SkillManager::Instance().skillDataStruct;
    player->isUpdateSkill(5);
    EXPECT_EQ(SkillManager::Instance().skillDataStruct.skillLV, 4);
    EXPECT_FLOAT_EQ(SkillManager::Instance().skillDataStruct.exAtk, top.exAtk);
    EXPECT_EQ(PartnerManager::Instance().skillLv, 4);
}

// The small deflection of 0.2 is brought to full length: 50 frames of 0.02 s at speed 10 cover 10
// units, not 2. With the same key still held, the reversing buff leads back to 0, and the freezing
// one then keeps the hero there.
TEST_F(PlayerTest, MovesAtItsSpeedWhateverTheDeflectionAndFacesItsWay) {
    player->Speed = 10.f;
    VirtualJoystick::keyboardAxes = {-0.2f, 0.f};
    frames(50);
    EXPECT_NEAR(hero->position().x, -10.f, 1e-3f);
    EXPECT_FALSE(player->isRight);
    EXPECT_EQ(player->getDirVec(), (engine::Vec2{-1.f, 0.f}));

    addBuff(BuffType::ReverseMove, 100.f, 0.f);
    frames(50);
    EXPECT_NEAR(hero->position().x, 0.f, 1e-3f);
    EXPECT_TRUE(player->isRight);

    addBuff(BuffType::FrozenMove, 100.f, 0.f);
    frames(50);
    EXPECT_NEAR(hero->position().x, 0.f, 1e-3f);
}

TEST_F(PlayerTest, JoystickIsReadOnlyAfterItFirstMoved) {
    // The battle screen carries the stick; a bare scene gets one here.
    engine::Joystick* stick = engine::Joystick::find("myJoystick");
    if (stick == nullptr) stick = &world().createEntity("myJoystick")->addComponent<engine::Joystick>();
    // A second hero is used so that its start, where it looks up the stick, happens after the
    // stick is sure to exist.
    engine::Entity* second = engine::Templates::instantiate("Prefabs/Scene/Player");
    ASSERT_NE(second, nullptr);
    auto* fresh = second->getComponent<Player>();
    fresh->setPlayerData();
    // This frame has to come before the stick moves: the hero must have found it by then, or the
    // move would leave no entry in joyDic.
    frames(1);  // the hero starts and finds the stick
    gm->joyDic.clear();
    EXPECT_FALSE(gm->joyDic.contains(0));
    stick->fallback({0.f, 1.f});
    ASSERT_TRUE(gm->joyDic.contains(0));
    frames(1);
    EXPECT_GT(second->position().y, 0.f);
}

}  // namespace
}  // namespace game
