/*
 * Covers how a waiting partner becomes a follower and how followers take turns. Contact with the
 * hero, or setFollow in the joined helper, appends the id to partnerList, makes it the current
 * partner, adds a button to the bar and sends the previous partner away. A partner sent away still
 * counts as following, so selectPartner can bring it back by its index in that list, either
 * walking or jumping to the hero's side. The bar adds a cooldown between such switches.
 */
#include "PartnerFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Joystick.h"
#include "game/abilities/HeroTalentManager.h"
#include "game/battle/Prop.h"
#include "game/ui/battle/PartnerPanel.h"

namespace game::testing {
namespace {

class PartnerJoinTest : public PartnerTest {
protected:
    PartnerPanel* bar() {
        engine::Entity* e = screen->find("PartnerPanel");
        return e != nullptr ? e->getComponent<PartnerPanel>() : nullptr;
    }
};

TEST_F(PartnerJoinTest, TheHeroTouchingAWaitingPartnerRecruitsIt) {
    prepare({2, 3});
    // Placed close enough to touch the hero, so the recruiting comes from the contact itself and
    // not from a call to setFollow.
    Partner* p = waitingAt(2, hero->position() + engine::Vec3{1.2f, 0.f, 0.f});
    frames(3);
    ASSERT_TRUE(p->isFollow);
    EXPECT_EQ(p->TargetTF, hero->ref());
    EXPECT_EQ(manager().partnerList, std::vector<int>{2});
    EXPECT_EQ(manager().curPartnerId, 2);
    EXPECT_FALSE(p->cross.get()->activeSelf());  // the waiting halo goes
    EXPECT_FALSE(partner(3)->isFollow);
}

TEST_F(PartnerJoinTest, MonstersNeitherPushNorRecruitAWaitingPartner) {
    prepare({2});
    Partner* p = waitingAt(2, {20.f, 0.f, 0.f});
    // Both monsters start within 0.8 units of the partner, so 20 frames give them every chance to
    // push it or set off its trigger.
    spawn(1, {20.5f, 0.f, 0.f});
    spawn(1, {19.5f, 0.5f, 0.f});
    frames(20);
    EXPECT_EQ(p->entity().position(), (engine::Vec3{20.f, 0.f, 0.f}));
    EXPECT_FALSE(p->isFollow);
}

TEST_F(PartnerJoinTest, APartnerComingNearAPickupSendsItToTheHero) {
    prepare({2});
    Partner* p = joined(2);
    engine::Entity* coin = pool->GetPropObject(2);
    ASSERT_NE(coin, nullptr);
    coin->setPosition({30.f, 0.f, 0.f});
    coin->setActive(true);
    // The coin lies 30 units from the hero, so it is the partner's arrival that starts it moving.
    p->entity().setPosition({30.f, 0.f, 0.f});
    frames(2);
    EXPECT_TRUE(coin->getComponent<Prop>()->isMove);
    seconds(0.5f);
    EXPECT_LT(flatDistance(coin->position(), hero->position()), 1.f);
}

TEST_F(PartnerJoinTest, JoiningSendsThePreviousAwayAddsAButtonAndLendsTheTalent) {
    prepare({2, 8});
    ASSERT_NE(bar(), nullptr);
    Partner* first = joined(2);
    EXPECT_EQ(bar()->partnerList.size(), 1u);
    engine::Joystick* main = engine::Joystick::find("myJoystick");
    engine::Joystick* second = engine::Joystick::find("Joystick2");
    ASSERT_NE(main, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(main->areaMax.x, 0.5f);  // the right half is the partner stick's now
    EXPECT_TRUE(second->entity().activeSelf());
    EXPECT_EQ(manager().moveJoystic, second->entity().ref());

    const HeroClass* eight = DbManager::Instance().getHeroDataById(8);
    ASSERT_NE(eight, nullptr);
    Partner* later = joined(8);
    EXPECT_FALSE(first->entity().activeSelf());
    // Sent away means deactivated, not dismissed: the first partner keeps isFollow and its place
    // in partnerList.
    EXPECT_TRUE(first->isFollow);
    EXPECT_TRUE(later->entity().activeSelf());
    EXPECT_EQ(manager().partnerList, (std::vector<int>{2, 8}));
    EXPECT_EQ(manager().curPartnerId, 8);
    EXPECT_EQ(bar()->partnerList.size(), 2u);
    EXPECT_EQ(bar()->curSortId, 1);
    // A separate manager given hero 8's talent alone supplies the expected value, so the test does
    // not depend on the figure in the table.
    HeroTalentManager expected;
    expected.addHeroTalent(8);
    EXPECT_EQ(HeroTalentManager::Instance().abilitySysData.experience_speed,
              expected.abilitySysData.experience_speed);
    EXPECT_GT(expected.abilitySysData.experience_speed, 0.0);  // hero 8 lends experience
}

TEST_F(PartnerJoinTest, SelectingJumpsBesideTheHeroWhenFiveSecondsOrMoreAway) {
    prepare({2, 3});
    Partner* far = joined(2);
    joined(3);
    // One unit beyond what the hero covers in five seconds, which puts the partner on the jumping
    // side of the limit.
    far->entity().setPosition(hero->position() + engine::Vec3{5.f * player->Speed + 1.f, 0.f, 0.f});
    // The argument is an index into partnerList, not a hero id: the list is {2, 3}, so 0 selects
    // partner 2.
    manager().selectPartner(0);
    EXPECT_TRUE(far->entity().activeSelf());
    EXPECT_FALSE(partner(3)->entity().activeSelf());
    EXPECT_EQ(manager().curPartnerId, 2);
    EXPECT_EQ(far->entity().position(), (hero->position() + engine::Vec3{-3.f, 0.f, 0.f}));
    EXPECT_FALSE(far->isDoMoving);
}

TEST_F(PartnerJoinTest, SelectingWalksBackWhenNearer) {
    prepare({2, 3});
    Partner* near = joined(2);
    joined(3);
    // Four seconds away is under the five-second limit, so the partner stays where it is at first
    // and walks back.
    const float seconds4 = 4.f * player->Speed;
    near->entity().setPosition(hero->position() + engine::Vec3{seconds4, 0.f, 0.f});
    manager().selectPartner(0);
    EXPECT_TRUE(near->isDoMoving);
    EXPECT_NEAR(near->entity().position().x, hero->position().x + seconds4, 0.01f);
    seconds(4.2f);
    EXPECT_NEAR(flatDistance(near->entity().position(), hero->position() + engine::Vec3{-3.f, 0.f, 0.f}), 0.f,
                0.05f);
}

TEST_F(PartnerJoinTest, TheBarSwitchesPartnersOnceEveryTwentySeconds) {
    prepare({2, 3});
    Partner* first = joined(2);
    Partner* second = joined(3);
    // This switch works right after two joins, so joining does not start the bar's cooldown; the
    // click does.
    bar()->partnerList[0].get()->getComponent<engine::Button>()->click();
    EXPECT_TRUE(first->entity().activeSelf());
    EXPECT_FALSE(second->entity().activeSelf());
    seconds(19.5f);
    bar()->buttonCab(1);
    EXPECT_EQ(manager().curPartnerId, 2);  // still cooling down
    // 19.5 s + 0.6 s = 20.1 s since the click, just past the cooldown, so the same call that was
    // ignored before now switches.
    seconds(0.6f);
    bar()->buttonCab(1);
    EXPECT_EQ(manager().curPartnerId, 3);
    EXPECT_TRUE(second->entity().activeSelf());
    EXPECT_FALSE(first->entity().activeSelf());
}

}  // namespace
}  // namespace game::testing
