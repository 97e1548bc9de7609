/*
 * Checks an off-screen SDL window from the outside: tests draw into a PNG and read single pixels
 * back, or queue SDL events and look at what the next frame made of them. The fixture gives each
 * test its own app, window, camera and picture folder, which is also the resource root. Tests that
 * place entities draw them with shoot(), which runs a whole app frame, while tests of single quads
 * submit a draw list straight to the render backend. Either way the screenshot is requested before
 * the drawing it captures.
 */
#include "engine/app/sdl/SdlWindow.h"

#include <SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/app/Display.h"
#include "engine/core/Entity.h"
#include "engine/core/Resources.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/Sprite.h"
#include "tests/support/TestDataDir.h"

namespace engine {
namespace {

using SurfacePtr = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;

// A 640 x 360 off-screen window and a camera showing 36 units of height: 10 pixels a unit.
class SdlWindowTest : public ::testing::Test {
protected:
    SdlWindowTest() {
        std::filesystem::create_directories(dir_);
        Resources::setRoots({dir_});
        WindowOptions options;
        options.width = 640;
        options.height = 360;
        options.offscreen = true;
        // open() can come back empty, and gtest's fatal assertions don't work in a constructor, so
        // each test starts by asserting window_.
        window_ = SdlWindow::open(app_, options);
        Entity* cam = app_.world().createEntity("Main Camera");
        // The orthographic size is half the visible height, so 18 shows 36 units over 360 pixels.
        // World (x, y) then lands on pixel (320 + 10x, 180 - 10y): (-20, 0) on (120, 180) and (0,
        // 12) on (320, 60).
        cam->addComponent<Camera>().orthographicSize = 18.f;
    }
    ~SdlWindowTest() override {
        // Closes the window while the resource roots and app_ are still in place. A test may have
        // closed it already, and resetting an empty pointer does nothing.
        window_.reset();
        Resources::setRoots({});
    }

    // An opaque square of one colour, `side` texels wide.
    void square(const std::string& assetPath, int side, Uint32 abgr) {
        SurfacePtr s(SDL_CreateRGBSurfaceWithFormat(0, side, side, 32, SDL_PIXELFORMAT_RGBA32),
                     SDL_FreeSurface);
        SDL_FillRect(s.get(), nullptr, abgr);
        const auto file = dir_ / (assetPath + ".png");
        // An asset path may name subfolders, which the PNG writer does not create.
        std::filesystem::create_directories(file.parent_path());
        // A failed assertion returns from this helper only; the calling test goes on.
        ASSERT_EQ(IMG_SavePNG(s.get(), file.string().c_str()), 0) << IMG_GetError();
    }

    // Returns the component, so that a test can still tint it, set its material or reach its
    // entity before the first frame draws it.
    Sprite& sprite(const std::string& assetPath, Vec3 at) {
        Entity* e = app_.world().createEntity("sprite");
        e->setPosition(at);
        auto& s = e->addComponent<Sprite>();
        s.sprite = assetPath;
        s.pixelsPerUnit = 10.f;  // one texel a pixel
        return s;
    }

    // Draws one frame into a PNG and reads it back.
    SurfacePtr shoot() {
        const std::string path = (dir_ / "shot.png").string();
        window_->requestScreenshot(path);
        app_.frame(App::kDefaultFrameTime);
        // A fatal ASSERT needs a function returning void, so a failure is recorded here and the
        // caller's check of the returned pointer ends the test.
        EXPECT_EQ(window_->screenshotError(), "");
        SurfacePtr loaded(IMG_Load(path.c_str()), SDL_FreeSurface);
        if (!loaded) return loaded;
        // The loader picks the surface format from the PNG. Converting to RGBA32 gives the four
        // bytes a pixel, in the order r, g, b, a, that pixel() relies on.
        return SurfacePtr(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGBA32, 0), SDL_FreeSurface);
    }

    // Expects an RGBA32 surface and a position inside it, with y counted down from the top. Rows
    // are stepped by pitch, which is in bytes and may include padding: with a pitch of 2560, (120,
    // 180) starts at byte 180 * 2560 + 120 * 4 = 461280.
    static SDL_Color pixel(const SDL_Surface& s, int x, int y) {
        const auto* p = static_cast<const Uint8*>(s.pixels) + y * s.pitch + x * 4;
        return {p[0], p[1], p[2], p[3]};
    }

    // Named after the running test, so tests with different names don't overwrite each other's
    // pictures. It is declared first because the constructor body already uses it.
    std::filesystem::path dir_ =
        ::testing_support::testDataDir() / ::testing::UnitTest::GetInstance()->current_test_info()->name();
    // Declared before window_, which is opened on it, so that app_ is destroyed after the window.
    App app_;
    std::unique_ptr<SdlWindow> window_;
};

TEST_F(SdlWindowTest, DrawsSpritesWithTintFlashAndMaskIntoTheScreenshot) {
    ASSERT_TRUE(window_);
    square("red", 40, 0xff0000ffu);                                  // RGBA32 in memory: r, g, b, a
    sprite("red", {-20.f, 0.f});                                     // 40 px wide at (120, 180)
    sprite("red", {0.f, 0.f}).material.SetInt("_BeAttack", 1);       // washed white at (320, 180)
    sprite("red", {20.f, 0.f}).entity().addComponent<SpriteMask>();  // frozen blue at (520, 180)
    sprite("red", {0.f, 12.f}).color = {0.f, 1.f, 1.f};              // tinted to black at (320, 60)
    // No picture exists under this name. Nothing is asserted at its place, (120, 60); the frame
    // just has to draw the other sprites regardless.
    sprite("missing", {-20.f, 12.f});
    sprite("red", {20.f, 12.f}).entity().setLocalRotation(45.f);  // turned: drawn as triangles
    SurfacePtr shot = shoot();
    ASSERT_TRUE(shot);
    ASSERT_EQ(shot->w, 640);

    const SDL_Color plain = pixel(*shot, 120, 180);
    EXPECT_EQ(plain.r, 255);
    EXPECT_EQ(plain.g, 0);
    const SDL_Color flashed = pixel(*shot, 320, 180);
    EXPECT_EQ(flashed.r, 255);
    EXPECT_GT(flashed.g, 190);
    const SDL_Color frozen = pixel(*shot, 520, 180);
    EXPECT_GT(frozen.b, frozen.r / 2);
    EXPECT_GT(frozen.b, 100);
    const SDL_Color tinted = pixel(*shot, 320, 60);
    // The tint multiplies: red (1, 0, 0) times (0, 1, 1) leaves no channel lit.
    EXPECT_LT(tinted.r, 5);
    EXPECT_EQ(pixel(*shot, 520, 60).r, 255);
    // Turned by 45 degrees, the 40-pixel square reaches 20 * 1.414 = 28 pixels above its centre,
    // so 26 is inside, while an unturned one would end at 20.
    EXPECT_EQ(pixel(*shot, 520, 60 - 26).r, 255);  // a corner reaches beyond the upright half-size
    // Nearest filtering: the sprite's edge is sharp, one pixel in is full colour.
    EXPECT_EQ(pixel(*shot, 101, 180).r, 255);
    // The sprite covers columns 100 to 139, so 98 is background; smoothing would show as a weaker
    // red at 101.
    EXPECT_NE(pixel(*shot, 98, 180).r, 255);
}

TEST_F(SdlWindowTest, DrawsChineseWorldTextWithTheSystemFont) {
    ASSERT_TRUE(window_);
    Entity* e = app_.world().createEntity("damage");
    auto& text = e->addComponent<WorldText>();
    text.text = "暴击";
    text.fontSize = 90;  // 30 pixels on a 360-pixel-high output
    SurfacePtr shot = shoot();
    ASSERT_TRUE(shot);
    int lit = 0;
    // The entity stays at the origin, so the text is looked for in an 80 x 40 box around the
    // centre, (320, 180). Over 100 of its 3200 pixels must be bright.
    for (int y = 160; y < 200; ++y)
        for (int x = 280; x < 360; ++x)
            lit += pixel(*shot, x, y).r > 200 ? 1 : 0;
    EXPECT_GT(lit, 100);  // strokes, not an empty box
    int outside = 0;
    // The row through the middle of the text must stay dark on the far left, which rules out a
    // picture that is bright all over.
    for (int x = 0; x < 200; ++x)
        outside += pixel(*shot, x, 180).r > 200 ? 1 : 0;
    EXPECT_EQ(outside, 0);
}

TEST_F(SdlWindowTest, PicturesLoadAgainAfterTheDeviceLostItsTextures) {
    ASSERT_TRUE(window_);
    square("red", 40, 0xff0000ffu);
    sprite("red", {0.f, 0.f});
    SurfacePtr before = shoot();
    SDL_Event reset{};
    // Only the event is simulated; the textures themselves are still there. The first shot has
    // them loaded, so the second goes through the window's handling of a reset.
    reset.type = SDL_RENDER_DEVICE_RESET;
    SDL_PushEvent(&reset);
    // Writes over the same PNG, which is harmless because the first shot is already in memory.
    SurfacePtr after = shoot();
    ASSERT_TRUE(before);
    ASSERT_TRUE(after);
    EXPECT_EQ(pixel(*before, 320, 180).r, 255);
    EXPECT_EQ(pixel(*after, 320, 180).r, 255);
    EXPECT_EQ(pixel(*after, 320, 180).g, 0);
}

TEST_F(SdlWindowTest, NeighbouringQuadsAtFractionalEdgesLeaveNoSeam) {
    ASSERT_TRUE(window_);
    RenderBackend& backend = RenderBackend::active();
    const SpriteImage& white = backend.white();
    const Vec2 t1 = white.origin + Vec2{1.f, 1.f};
    DrawList list;
    // Two white pieces meeting at x = 120.4, as the UI's nine-slice parts do.
    list.addRect(white.page, {80.6f, 100.2f}, {120.4f, 140.7f}, white.origin, t1, Rgba{});
    list.addRect(white.page, {120.4f, 100.2f}, {160.2f, 140.7f}, white.origin, t1, Rgba{});
    const std::string path = (dir_ / "seam.png").string();
    // submit() alone draws and writes the file, with no app frame involved, so the request has to
    // come first.
    window_->requestScreenshot(path);
    backend.submit(list);
    SurfacePtr loaded(IMG_Load(path.c_str()), SDL_FreeSurface);
    ASSERT_TRUE(loaded);
    SurfacePtr shot(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGBA32, 0), SDL_FreeSurface);
    // Draw lists count y up from the bottom and image rows count down from the top. Height 120,
    // inside both quads, is therefore row 240.
    const int row = 360 - 120;
    // The columns stay just inside the outer edges, 80.6 and 160.2, and run across the joint at
    // 120.4. A gap or a half-covered column there would pull green below 255.
    for (int x = 82; x < 158; ++x)
        EXPECT_EQ(pixel(*shot, x, row).g, 255) << "column " << x;
}

// SDL's plain texture copy takes its source rectangle in whole texels, where a width of 0.1 would
// become 0 and nothing would be drawn.
TEST_F(SdlWindowTest, QuadsCuttingThroughATexelStillDraw) {
    ASSERT_TRUE(window_);
    RenderBackend& backend = RenderBackend::active();
    const SpriteImage& white = backend.white();
    DrawList list;
    // A tenth of the white texel stretched over 40 pixels, as a bar filled a tenth draws it.
    list.addRect(white.page, {100.f, 100.f}, {140.f, 140.f}, white.origin, white.origin + Vec2{0.1f, 1.f},
                 Rgba{});
    const std::string path = (dir_ / "cut.png").string();
    window_->requestScreenshot(path);
    backend.submit(list);
    SurfacePtr loaded(IMG_Load(path.c_str()), SDL_FreeSurface);
    ASSERT_TRUE(loaded);
    SurfacePtr shot(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGBA32, 0), SDL_FreeSurface);
    EXPECT_EQ(pixel(*shot, 120, 360 - 120).g, 255);
}

TEST_F(SdlWindowTest, ClipsCutQuadsThatCrossTheirEdge) {
    ASSERT_TRUE(window_);
    RenderBackend& backend = RenderBackend::active();
    const SpriteImage& white = backend.white();
    DrawList list;
    // The clip keeps x from 0 to 120 over the full height. The returned index ties a quad to it.
    const int clip = list.pushClip({0.f, 0.f, 120.f, 360.f});
    // Whole texels (a blit on this renderer) and a cut texel (triangles), both across x = 120.
    list.addRect(white.page, {100.f, 100.f}, {140.f, 140.f}, white.origin, white.origin + Vec2{1.f, 1.f},
                 Rgba{}, clip);
    list.addRect(white.page, {100.f, 200.f}, {140.f, 240.f}, white.origin, white.origin + Vec2{0.5f, 1.f},
                 Rgba{}, clip);
    const std::string path = (dir_ / "clip.png").string();
    window_->requestScreenshot(path);
    backend.submit(list);
    SurfacePtr loaded(IMG_Load(path.c_str()), SDL_FreeSurface);
    ASSERT_TRUE(loaded);
    SurfacePtr shot(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGBA32, 0), SDL_FreeSurface);
    // Row 240 crosses the first quad and row 140 the second. Column 110 is inside the clip; column
    // 130 is inside the quad but beyond the clip.
    for (int row : {360 - 120, 360 - 220}) {
        EXPECT_EQ(pixel(*shot, 110, row).g, 255) << "row " << row;
        EXPECT_NE(pixel(*shot, 130, row).g, 255) << "row " << row;
    }
}

TEST_F(SdlWindowTest, ScreenshotIntoAMissingFolderReportsTheError) {
    ASSERT_TRUE(window_);
    window_->requestScreenshot((dir_ / "no" / "such" / "dir" / "x.png").string());
    app_.frame(App::kDefaultFrameTime);
    EXPECT_NE(window_->screenshotError(), "");
    app_.frame(App::kDefaultFrameTime);  // later frames draw on as usual
}

TEST_F(SdlWindowTest, F11FillsTheFullscreenOutputWithoutAResizeEvent) {
    ASSERT_TRUE(window_);
    square("red", 40, 0xff0000ffu);
    sprite("red", {0.f, 0.f});  // the middle of the screen
    SDL_DisplayMode desktop;
    ASSERT_EQ(SDL_GetDesktopDisplayMode(0, &desktop), 0) << SDL_GetError();
    // At the same width the checks below could not tell the fullscreen output from the old window.
    ASSERT_NE(desktop.w, 640);

    // As without a window manager: no resize event reaches the renderer.
    SDL_EventState(SDL_WINDOWEVENT, SDL_IGNORE);
    SDL_Event f11{};
    f11.type = SDL_KEYDOWN;
    f11.key.keysym.sym = SDLK_F11;
    SDL_PushEvent(&f11);
    // A single frame takes the key, changes the size and draws, so the shot must already have the
    // new size.
    SurfacePtr shot = shoot();
    // Event states are global to SDL. They are restored before the assertions below, which could
    // leave the test early and keep window events off for later ones.
    SDL_EventState(SDL_WINDOWEVENT, SDL_ENABLE);

    const Vec2 full{static_cast<float>(desktop.w), static_cast<float>(desktop.h)};
    EXPECT_EQ(RenderBackend::active().outputSize(), full);
    EXPECT_EQ(app_.input().screenSize(), full);
    ASSERT_TRUE(shot);
    ASSERT_EQ(shot->w, desktop.w);
    ASSERT_EQ(shot->h, desktop.h);
    EXPECT_EQ(pixel(*shot, desktop.w / 2, desktop.h / 2).r, 255);
    // The picture scales with the height. On a 1920 x 1080 desktop a unit is 30 pixels, so the
    // sprite is 120 wide around (960, 540) and far from here.
    EXPECT_NE(pixel(*shot, 320, 180).r, 255);  // the old middle
}

TEST_F(SdlWindowTest, WhileOpenItIsTheDisplayAndOffScreenOnlyRemembersFullscreen) {
    ASSERT_TRUE(window_);
    EXPECT_EQ(&Display::active(), window_.get());
    EXPECT_FALSE(Display::active().fullscreen());
    Display::active().setFullscreen(true);
    EXPECT_TRUE(Display::active().fullscreen());
    EXPECT_EQ(RenderBackend::active().outputSize(), (Vec2{640.f, 360.f}))
        << "an off-screen run keeps its size";
    window_.reset();
    EXPECT_NE(static_cast<void*>(&Display::active()), nullptr);
    Display::active().setFullscreen(true);
    EXPECT_TRUE(Display::active().fullscreen()) << "the stand-in remembers";
    Display::active().setFullscreen(false);
}

TEST_F(SdlWindowTest, SdlEventsBecomeTheFramesInput) {
    ASSERT_TRUE(window_);
    // SDL copies the event into its queue, so the lambda's own copy may go away at once.
    auto push = [](SDL_Event e) { SDL_PushEvent(&e); };
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_a;
    push(key);
    SDL_Event button{};
    button.type = SDL_MOUSEBUTTONDOWN;
    button.button.button = SDL_BUTTON_LEFT;
    button.button.x = 100;
    button.button.y = 50;
    push(button);
    SDL_Event finger{};
    finger.type = SDL_FINGERDOWN;
    finger.tfinger.fingerId = 3;
    // SDL gives finger positions as fractions of the window: 0.5 * 640 = 320 and 0.25 * 360 = 90.
    // Mouse positions are already in pixels.
    finger.tfinger.x = 0.5f;
    finger.tfinger.y = 0.25f;
    push(finger);
    SDL_Event typed{};
    typed.type = SDL_TEXTINPUT;
    SDL_strlcpy(typed.text.text, "你好", sizeof typed.text.text);
    push(typed);
    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    // The whole-number wheel.y stays 0, so the 1 expected below can only come from preciseY.
    wheel.wheel.preciseY = 1.f;
    push(wheel);
    app_.frame(App::kDefaultFrameTime);

    const Input& in = app_.input();
    EXPECT_TRUE(in.keyPressed(Key::A));
    const Pointer* mouse = in.pointer(Input::kMousePointerId);
    ASSERT_NE(mouse, nullptr);
    EXPECT_TRUE(mouse->pressed);
    EXPECT_EQ(mouse->position, Vec2(100.f, 50.f));
    const Pointer* touch = in.pointer(3);
    ASSERT_NE(touch, nullptr);
    EXPECT_EQ(touch->source, PointerSource::Touch);
    EXPECT_EQ(touch->position, Vec2(320.f, 90.f));
    EXPECT_EQ(in.text(), "你好");
    EXPECT_FLOAT_EQ(in.wheel().y, 1.f);
    EXPECT_EQ(in.screenSize(), Vec2(640.f, 360.f));

    SDL_Event quit{};
    quit.type = SDL_QUIT;
    push(quit);
    app_.frame(App::kDefaultFrameTime);
    EXPECT_TRUE(app_.quitRequested());
}

TEST_F(SdlWindowTest, AGamepadsSticksAndButtonsReachTheInput) {
    ASSERT_TRUE(window_);
    // An off-screen window never has focus, and SDL drops a gamepad's input without it.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    const int device = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                                 SDL_CONTROLLER_BUTTON_MAX, 0);
    ASSERT_GE(device, 0) << SDL_GetError();
    app_.frame(App::kDefaultFrameTime);  // the window opens the controller it is told about
    // Attaching returns a device index, but the lookup needs an instance id. It finds only
    // joysticks that are already open, so a result also proves that the frame above opened this
    // one.
    SDL_Joystick* stick = SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(device));
    ASSERT_NE(stick, nullptr);
    SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_LEFTX, 32767);
    SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_LEFTY, -32768);  // pushed away from the player
    SDL_JoystickSetVirtualButton(stick, SDL_CONTROLLER_BUTTON_DPAD_LEFT, 1);
    app_.frame(App::kDefaultFrameTime);
    const Input& in = app_.input();
    // SDL's stick y is negative when pushed away, while Input counts that as positive. Both axes
    // at full would give (1, 1), of length 1.414; scaled to length 1 it is 0.7071 each.
    EXPECT_NEAR(in.leftStick().x, 0.7071f, 1e-3f);  // right and away: a diagonal of length 1
    EXPECT_NEAR(in.leftStick().y, 0.7071f, 1e-3f);
    EXPECT_EQ(in.rightStick(), Vec2(0.f, 0.f));
    EXPECT_TRUE(in.keyHeld(Key::Left));

    SDL_JoystickDetachVirtual(device);
    // The stick was still at full when it vanished, so this frame must clear it or the input would
    // stay pushed.
    app_.frame(App::kDefaultFrameTime);
    EXPECT_EQ(app_.input().leftStick(), Vec2(0.f, 0.f));
}

TEST_F(SdlWindowTest, TextEntryIsOnOnlyWhileAFieldAsksForIt) {
    ASSERT_TRUE(window_);
    struct Field : FrameSystem {
        Input* input = nullptr;
        bool focused = true;
        // The request holds for one frame only: a focused field repeats it in each poll, and a
        // frame without one switches text entry off.
        void poll() override {
            if (focused) input->requestTextInput({10.f, 10.f, 100.f, 30.f});
        }
    } field;
    field.input = &app_.input();
    app_.addSystem(&field);
    EXPECT_FALSE(SDL_IsTextInputActive());
    app_.frame(App::kDefaultFrameTime);
    EXPECT_TRUE(SDL_IsTextInputActive());
    field.focused = false;
    app_.frame(App::kDefaultFrameTime);
    EXPECT_FALSE(SDL_IsTextInputActive());
    // field is a local and dies before app_, which would otherwise keep a pointer to it.
    app_.removeSystem(&field);
}

}  // namespace
}  // namespace engine
