/*
 * Checks the conversion between screen pixels and world units with the camera off the origin, and
 * how the main camera is chosen as cameras are disabled and destroyed.
 */
#include "engine/render/Camera.h"

#include <gtest/gtest.h>

#include "tests/engine/render/RenderFixture.h"

namespace engine::render_testing {
namespace {

using CameraTest = RenderTest;

TEST_F(CameraTest, ScreenAndWorldPointsConvertBothWays) {
    camera().entity().setPosition({3.f, -2.f});
    struct Case {
        Vec3 screen;
        Vec3 world;
    };
    // Half the view is 50 x 28 units, so the bottom-left pixel corner is (3 - 50, -2 - 28) = (-47,
    // -30). Screen y grows upwards, like world y.
    const Case cases[] = {
        {{500.f, 280.f, 0.f}, {3.f, -2.f, 0.f}},    // the centre is where the camera stands
        {{0.f, 0.f, 0.f}, {-47.f, -30.f, 0.f}},     // bottom-left corner
        {{1000.f, 560.f, 0.f}, {53.f, 26.f, 0.f}},  // top-right: 100 x 56 units in view
        {{510.f, 290.f, 0.f}, {4.f, -1.f, 0.f}},    // 10 pixels a unit
    };
    for (const Case& c : cases) {
        const Vec3 w = camera().ScreenToWorldPoint(c.screen);
        EXPECT_NEAR(w.x, c.world.x, 1e-4f);
        EXPECT_NEAR(w.y, c.world.y, 1e-4f);
        const Vec3 back = camera().WorldToScreenPoint(c.world);
        EXPECT_NEAR(back.x, c.screen.x, 1e-3f);
        EXPECT_NEAR(back.y, c.screen.y, 1e-3f);
    }
    EXPECT_FLOAT_EQ(camera().unitsPerPixel(), 0.1f);
}

TEST_F(CameraTest, MainIsTheFirstEnabledCamera) {
    Entity* second = world().createEntity("second");
    auto& other = second->addComponent<Camera>();
    EXPECT_EQ(Camera::main(), &camera());
    camera().setEnabled(false);
    EXPECT_EQ(Camera::main(), &other);
    second->destroy();
    // The destroyed entity is gone once a frame has run. The fixture's camera is still disabled,
    // so none is left.
    frame();
    EXPECT_EQ(Camera::main(), nullptr);
}

}  // namespace
}  // namespace engine::render_testing
