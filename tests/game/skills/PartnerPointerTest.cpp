/*
 * Checks the arrow that points the player to a waiting partner outside the screen. One group of
 * tests runs frames in a small world and watches the pointer entity switch on and off as the
 * talent, the partner's position and its following state change. The other group calls the
 * placement function alone, with directions and the edge points expected for a 1920 by 1080
 * screen.
 */
#include "PartnerFixture.h"
#include "engine/ui/Image.h"
#include "game/abilities/TalentManager.h"

namespace game::testing {
namespace {

class PartnerPointerTest : public PartnerTest {
protected:
    engine::Entity* pointerOf(int id) {
        return screen->find("partnerTipPanel/partnerTip" + std::to_string(id));
    }
};

TEST_F(PartnerPointerTest, WithoutThePointerTalentNoPointerIsEverShown) {
    prepare({2});
    waitingAt(2, {100.f, 0.f, 0.f});
    engine::Entity* tip = pointerOf(2);
    ASSERT_NE(tip, nullptr);
    // Checked after each frame, so a pointer that flashes up for a single frame also fails; the
    // frame index goes into the message.
    for (int i = 0; i < 30; ++i) {
        frames(1);
        ASSERT_FALSE(tip->activeSelf()) << i;
    }
}

TEST_F(PartnerPointerTest, WithTheTalentAnOffScreenPartnerIsPointedAtFromTheScreensEdge) {
    TalentManager::Instance().abilitySysData.pointer = 1;
    prepare({2});
    Partner* p = waitingAt(2, hero->position() + engine::Vec3{100.f, 10.f, 0.f});
    engine::Entity* tip = pointerOf(2);
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(tip->find("head")->getComponent<engine::Image>()->sprite, "Sprite2D/PartnerHead_Spr/tx2");
    frames(5);
    ASSERT_TRUE(tip->activeSelf());
    EXPECT_EQ(tip->localPosition().x, 960.f - 100.f);  // the right edge of a 1920-unit screen
    // The direction (100, 10) keeps its slope out to the half width: 10 / 100 * 960 = 96 units
    // above the centre.
    EXPECT_NEAR(tip->localPosition().y, 10.f / 100.f * 1920.f * 0.5f, 0.01f);

    p->entity().setPosition(hero->position() + engine::Vec3{5.f, 0.f, 0.f});  // on screen
    frames(5);
    EXPECT_FALSE(tip->activeSelf());
    // The partner goes off screen again, but as a follower, so only the joining can keep the
    // pointer hidden.
    p->setFollow(hero->ref());
    p->entity().setPosition(hero->position() + engine::Vec3{100.f, 0.f, 0.f});
    frames(10);
    EXPECT_FALSE(tip->activeSelf());  // joined partners have no pointer
}

struct PlaceCase {
    engine::Vec2 d;
    engine::Vec2 at;
};

class PointerPlaceTest : public ::testing::TestWithParam<PlaceCase> {};

TEST_P(PointerPlaceTest, SideEdgesForFlatDirectionsTopAndBottomForSteepOnes) {
    const engine::Vec2 at = Partner::pointerPlace(GetParam().d, {1920.f, 1080.f});
    EXPECT_NEAR(at.x, GetParam().at.x, 0.01f);
    EXPECT_NEAR(at.y, GetParam().at.y, 0.01f);
}

// Margins are 100 units at the sides and top and 40 at the bottom, giving limits of 860, 440 and
// -500. In (100, 50) the side edge wins, and 50 / 100 * 960 = 480 is cut to 440. In (300, 200) the
// top wins, and x is 300 / 200 * 540 = 810.
INSTANTIATE_TEST_SUITE_P(
    Directions, PointerPlaceTest,
    ::testing::Values(PlaceCase{{100.f, 0.f}, {860.f, 0.f}}, PlaceCase{{-100.f, 20.f}, {-860.f, 192.f}},
                      PlaceCase{{100.f, 50.f}, {860.f, 440.f}},  // clamped below the top
                      PlaceCase{{0.f, 100.f}, {0.f, 440.f}}, PlaceCase{{20.f, -100.f}, {108.f, -500.f}},
                      PlaceCase{{-1000.f, -600.f}, {-860.f, -500.f}},
                      PlaceCase{{300.f, 200.f}, {810.f, 440.f}}),
    [](const ::testing::TestParamInfo<PlaceCase>& c) { return "case" + std::to_string(c.index); });

}  // namespace
}  // namespace game::testing
