#include "PartnerFixture.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Joystick.h"

namespace game::testing {
namespace {

class PartnerFollowTest : public PartnerTest {};

TEST_F(PartnerFollowTest, APartnerStaysPutWhileTheHeroStandsStill) {
    prepare({2});
    Partner* p = joined(2);
    const engine::Vec3 at = p->entity().position();
    seconds(3.f);
    EXPECT_TRUE(p->PosList.empty());
    EXPECT_FALSE(p->isDoMoving);
    EXPECT_EQ(p->entity().position(), at);
}

TEST_F(PartnerFollowTest, AfterALongRunItTrailsTheHeroByAFewPathPoints) {
    prepare({2});
    Partner* p = joined(2);
    const engine::Vec3 start = p->entity().position();
    VirtualJoystick::keyboardAxes = {-1.f, 0.f};
    seconds(20.f);
    const float run = hero->position().x - start.x;
    ASSERT_LT(run, -150.f);  // the hero ran left
    EXPECT_LE(p->PosList.size(), 5u);
    EXPECT_LT(p->entity().position().x - start.x, -140.f);
    // Path points lie at most one 0.2 s sample beyond the record gap apart, and a few are kept.
    const float spacing = p->RecordGap + 0.2f * player->Speed;
    EXPECT_LT(flatDistance(p->entity().position(), hero->position()), (p->StopCount + 1.f) * spacing);
    EXPECT_TRUE(p->spriteRenderer->flipX);  // facing the way the hero faced, left

    VirtualJoystick::keyboardAxes = {};
    seconds(3.f);
    EXPECT_LE(p->PosList.size(), static_cast<size_t>(p->StartRunCount));
    EXPECT_FALSE(p->isDoMoving);
    EXPECT_LT(flatDistance(p->entity().position(), hero->position()),
              static_cast<float>(p->StartRunCount + 1) * spacing);
}

TEST_F(PartnerFollowTest, TheSecondStickSteersTheOutPartnerAndLettingGoBringsItBack) {
    prepare({2});
    Partner* p = joined(2);
    const engine::Vec3 start = p->entity().position();
    engine::Joystick* stick = engine::Joystick::find("Joystick2");
    ASSERT_NE(stick, nullptr);
    stick->fallback({0.f, 1.f});  // what the platform's right gamepad stick does to it
    seconds(1.f);
    EXPECT_EQ(p->operationState, 1);
    ASSERT_TRUE(gm->joyDic.contains(1));
    EXPECT_EQ(gm->joyDic.at(1), stick->entity().ref());
    EXPECT_NEAR(p->entity().position().y - start.y, Partner::kSteerSpeed * 1.f, 0.5f);
    EXPECT_EQ(p->getDirVec(), (engine::Vec2{0.f, 1.f}));
    EXPECT_EQ(player->getDirVec(), (engine::Vec2{1.f, 0.f}));  // the hero did not move

    stick->fallback({});
    frames(1);
    EXPECT_EQ(p->operationState, 0);
    EXPECT_TRUE(p->isDoMoving);  // walking back beside the hero
    seconds(1.5f);
    EXPECT_NEAR(flatDistance(p->entity().position(), hero->position() + engine::Vec3{-3.f, 0.f, 0.f}), 0.f,
                0.05f);
}

}  // namespace
}  // namespace game::testing
