/*
 * Drives pickups by calling onTriggerEnter by hand and then running frames, so a case can tell the
 * flight towards the hero from the effect on arrival. A pickup comes out of the object pool, is
 * placed and switched on; a far one sets isMove and flies, while one beside the hero takes effect
 * within the call. Effects are read back from the player, the monsters, gameManager and the
 * statistics. The last two tests cover pool reuse: a returned pickup takes on another kind, and a
 * damage number goes back by itself.
 */
#include <gtest/gtest.h>

#include "engine/physics/Collider.h"
#include "engine/render/Sprite.h"
#include "game/battle/Prop.h"
#include "game/battle/dmgText.h"
#include "tests/game/battle/WorldFixture.h"

namespace game {
namespace {

using testing::WorldTest;

class PropTest : public WorldTest {
protected:
    // Placed before it is switched on, so the pickup is never active at a position left from
    // earlier use. The entity still belongs to the pool; the returned component is borrowed.
    Prop* drop(int propId, engine::Vec3 at) {
        engine::Entity* e = pool->GetPropObject(propId);
        e->setPosition(at);
        e->setActive(true);
        return e->getComponent<Prop>();
    }
};

TEST_F(PropTest, FlightLastsADistanceOfOneHundredUnitsPerSecondAtMostOne) {
    struct Case {
        float distance;
        float flight;
    };
    // 250 units would need 2.5 s and is held to 1 s, while 50 / 100 gives 0.5 s and 20 / 100 gives
    // 0.2 s. The flag is read 0.04 s before the expected end and again 0.02 s after it.
    for (Case c : {Case{250.f, 1.f}, {50.f, 0.5f}, {20.f, 0.2f}}) {
        Prop* gem = drop(1, {c.distance, 0.f, 0.f});
        gem->onTriggerEnter(*hero);
        EXPECT_TRUE(gem->isMove);
        seconds(c.flight - 0.04f);
        EXPECT_TRUE(gem->isMove) << c.distance;
        EXPECT_GT(gem->entity().position().x, 0.f);
        seconds(0.06f);
        EXPECT_FALSE(gem->isMove) << c.distance;
        EXPECT_NEAR(gem->entity().position().x, 0.f, 1e-3f);
        // The landed gem is still active on the hero's spot, so it is switched off before the next
        // distance is tried.
        gem->entity().setActive(false);
    }
}

TEST_F(PropTest, TheHeroWalkingNearAGemCollectsItThroughThePhysics) {
    frames(1);
    Prop* gem = drop(1, {3.5f, 0.f, 0.f});
    frames(10);
    EXPECT_FALSE(gem->entity().activeSelf());
    EXPECT_GT(gm->experience, 0.f);
}

TEST_F(PropTest, APartnerSendsThePickupToTheHeroNotToItself) {
    engine::Entity* partner = world().createEntity("partner");
    partner->setTag("partner");
    partner->setPosition({80.f, 40.f, 0.f});
    // The coin starts exactly on the partner, so a flight aimed at the partner would leave it at
    // (80, 40). The way to the hero is about 89.4 units, or 0.89 s, which the 1.1 s below covers.
    Prop* coin = drop(2, {80.f, 40.f, 0.f});
    coin->onTriggerEnter(*partner);
    seconds(1.1f);
    EXPECT_NEAR(coin->entity().position().x, 0.f, 1e-3f);
    EXPECT_NEAR(coin->entity().position().y, 0.f, 1e-3f);
}

TEST_F(PropTest, FlightEndsWhereTheHeroWasAndWaitsThere) {
    Prop* gem = drop(1, {50.f, 0.f, 0.f});
    gem->onTriggerEnter(*hero);
    // The hero moves after the trigger, so the target must have been fixed when the flight began.
    // At 0.6 s the 0.5 s flight is over and the gem rests at the old spot, uncollected.
    hero->setPosition({0.f, 30.f, 0.f});
    seconds(0.6f);
    EXPECT_NEAR(gem->entity().position().x, 0.f, 1e-3f);
    EXPECT_NEAR(gem->entity().position().y, 0.f, 1e-3f);
    EXPECT_TRUE(gem->entity().activeSelf());
}

TEST_F(PropTest, ExperienceIsNotCountedGoldIs) {
    Prop* gem = drop(1, {0.5f, 0.f, 0.f});
    gem->onTriggerEnter(*hero);
    // No frame has run since the trigger: at half a unit the pickup is collected inside the call
    // itself.
    EXPECT_FALSE(gem->entity().activeSelf());
    EXPECT_TRUE(StatisticsManager::Instance().propDic.empty());
    EXPECT_GT(gm->experience, 0.f);

    Prop* coin = drop(2, {0.5f, 0.f, 0.f});
    coin->onTriggerEnter(*hero);
    EXPECT_EQ(StatisticsManager::Instance().propDic[2], 1);
    EXPECT_EQ(gm->oneGameGoldNum, 1);
}

TEST_F(PropTest, HealingAndLuck) {
    player->maxHp = 1000.f;
    player->curHp = 990.f;
    drop(3, {0.f, 0.f, 0.f})->onTriggerEnter(*hero);  // +20, capped
    EXPECT_FLOAT_EQ(player->curHp, 1000.f);
    // Luck is read just before the second pickup, so the check does not depend on the starting
    // value.
    int luck = player->curLuck;
    drop(7, {0.f, 0.f, 0.f})->onTriggerEnter(*hero);  // +10 luck
    EXPECT_EQ(player->curLuck, luck + 10);
}

TEST_F(PropTest, FreezeReachesFortyUnits) {
    EnemyController* near = spawn(4, {30.f, 0.f, 0.f});
    EnemyController* far = spawn(4, {0.f, 47.f, 0.f});
    frames(1);                                        // the physics places their colliders
    drop(8, {0.f, 0.f, 0.f})->onTriggerEnter(*hero);  // freezes for 5 s
    EXPECT_EQ(near->monsterState, static_cast<int>(MyGame::MONSTER_STATE::FROZEN));
    EXPECT_FLOAT_EQ(near->frozenTime, 5.f);
    EXPECT_EQ(far->monsterState, static_cast<int>(MyGame::MONSTER_STATE::NORMAL));
}

TEST_F(PropTest, BombDealsThreeThousandWithinFortyUnits) {
    EnemyController* weak = spawn(4, {20.f, 0.f, 0.f});
    EnemyController* boss = spawn(25, {-20.f, 0.f, 0.f});
    EnemyController* far = spawn(4, {45.f, 0.f, 0.f});
    frames(1);
    float bossHp = boss->curHp;
    // The boss has more than 3000 health and shows the exact amount, which a monster that dies
    // could not. The far one must keep full health, since merely surviving could hide partial
    // damage.
    drop(10, {0.f, 0.f, 0.f})->onTriggerEnter(*hero);
    EXPECT_TRUE(weak->isDie());
    EXPECT_FLOAT_EQ(boss->curHp, bossHp - 3000.f);
    EXPECT_FALSE(far->isDie());
    EXPECT_FLOAT_EQ(far->curHp, far->maxHp);
}

TEST_F(PropTest, MagnetSendsOnlyLyingExperience) {
    Prop* gemA = drop(1, {100.f, 0.f, 0.f});
    Prop* gemB = drop(11, {0.f, -200.f, 0.f});
    // The coin is nearer than either gem, so it is left lying because of its kind and not its
    // distance.
    Prop* coin = drop(2, {60.f, 0.f, 0.f});
    drop(6, {0.f, 0.f, 0.f})->onTriggerEnter(*hero);
    EXPECT_TRUE(gemA->isMove);
    EXPECT_TRUE(gemB->isMove);
    EXPECT_FALSE(coin->isMove);
    // Gem B is 200 units away and flies for the capped one second, so 1.1 s brings it home.
    seconds(1.1f);
    EXPECT_NEAR(gemB->entity().position().y, 0.f, 1e-3f);
}

TEST_F(PropTest, ASecondPepperReplacesTheFirst) {
    drop(9, {0.f, 0.f, 0.f})->onTriggerEnter(*hero);
    frames(1);
    drop(9, {0.f, 0.f, 0.f})->onTriggerEnter(*hero);
    frames(1);
    // Exactly one is required: two would mean the effects stack, none that the second pickup
    // removed the first without replacing it.
    int peppers = 0;
    for (const auto& child : hero->children())
        peppers += child->name() == "skill_100" ? 1 : 0;
    EXPECT_EQ(peppers, 1);
}

TEST_F(PropTest, SetDataChangesTheKindOfAReusedPickup) {
    // Set before the pool is asked, because the radius checked below is already in place when the
    // pickup is handed out.
    TalentManager::Instance().abilitySysData.pick_region = 0.5;
    engine::Entity* e = pool->GetPropObject(1);
    auto* prop = e->getComponent<Prop>();
    EXPECT_EQ(prop->propData->kind, Prop::kExp);
    EXPECT_FLOAT_EQ(e->getComponent<engine::CircleCollider>()->radius, 4.5f);
    e->setActive(true);
    // Switching it off returns it to the pool, which is why the next request gets the same entity.
    e->setActive(false);
    engine::Entity* again = pool->GetPropObject(2);
    // Fatal on failure, because prop still points into the first entity and says nothing about a
    // different one.
    ASSERT_EQ(again, e);
    EXPECT_EQ(prop->propData->kind, Prop::kGold);
}

TEST_F(PropTest, DamageNumberRisesFadesAndReturnsAfterTwoSeconds) {
    engine::Entity* number = pool->GetObject("DmgText");
    number->setPosition({0.f, 3.f, 0.f});
    number->setActive(true);
    auto* text = number->getComponent<engine::WorldText>();
    // One second lifts the number from 3 to about 4. The later checks fall at 1.9 s, still active,
    // and 2.1 s, gone.
    seconds(1.f);
    EXPECT_NEAR(number->position().y, 4.f, 0.05f);
    EXPECT_LT(text->alpha, 0.2f);
    seconds(0.9f);
    EXPECT_TRUE(number->activeSelf());
    seconds(0.2f);
    EXPECT_FALSE(number->activeSelf());
}

}  // namespace
}  // namespace game
