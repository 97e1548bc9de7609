#include "engine/app/sdl/SdlWindow.h"

#include <SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/Entity.h"
#include "engine/core/Resources.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"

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
        window_ = SdlWindow::open(app_, options);
        Entity* cam = app_.world().createEntity("Main Camera");
        cam->addComponent<Camera>().orthographicSize = 18.f;
    }
    ~SdlWindowTest() override {
        window_.reset();
        Resources::setRoots({});
    }

    // An opaque square of one colour, `side` texels wide.
    void square(const std::string& assetPath, int side, Uint32 abgr) {
        SurfacePtr s(SDL_CreateRGBSurfaceWithFormat(0, side, side, 32, SDL_PIXELFORMAT_RGBA32),
                     SDL_FreeSurface);
        SDL_FillRect(s.get(), nullptr, abgr);
        const auto file = dir_ / (assetPath + ".png");
        std::filesystem::create_directories(file.parent_path());
        ASSERT_EQ(IMG_SavePNG(s.get(), file.string().c_str()), 0) << IMG_GetError();
    }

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
        EXPECT_EQ(window_->screenshotError(), "");
        SurfacePtr loaded(IMG_Load(path.c_str()), SDL_FreeSurface);
        if (!loaded) return loaded;
        return SurfacePtr(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGBA32, 0), SDL_FreeSurface);
    }

    static SDL_Color pixel(const SDL_Surface& s, int x, int y) {
        const auto* p = static_cast<const Uint8*>(s.pixels) + y * s.pitch + x * 4;
        return {p[0], p[1], p[2], p[3]};
    }

    std::filesystem::path dir_ = std::filesystem::path(HORDE_TEST_DATA_DIR) /
                                 ::testing::UnitTest::GetInstance()->current_test_info()->name();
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
    sprite("missing", {-20.f, 12.f});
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
    EXPECT_LT(tinted.r, 5);
    // Nearest filtering: the sprite's edge is sharp, one pixel in is full colour.
    EXPECT_EQ(pixel(*shot, 101, 180).r, 255);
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
    for (int y = 160; y < 200; ++y)
        for (int x = 280; x < 360; ++x)
            lit += pixel(*shot, x, y).r > 200 ? 1 : 0;
    EXPECT_GT(lit, 100);  // strokes, not an empty box
    int outside = 0;
    for (int x = 0; x < 200; ++x)
        outside += pixel(*shot, x, 180).r > 200 ? 1 : 0;
    EXPECT_EQ(outside, 0);
}

TEST_F(SdlWindowTest, ScreenshotIntoAMissingFolderReportsTheError) {
    ASSERT_TRUE(window_);
    window_->requestScreenshot((dir_ / "no" / "such" / "dir" / "x.png").string());
    app_.frame(App::kDefaultFrameTime);
    EXPECT_NE(window_->screenshotError(), "");
    app_.frame(App::kDefaultFrameTime);  // later frames draw on as usual
}

TEST_F(SdlWindowTest, SdlEventsBecomeTheFramesInput) {
    ASSERT_TRUE(window_);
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
    finger.tfinger.x = 0.5f;
    finger.tfinger.y = 0.25f;
    push(finger);
    SDL_Event typed{};
    typed.type = SDL_TEXTINPUT;
    SDL_strlcpy(typed.text.text, "你好", sizeof typed.text.text);
    push(typed);
    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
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

TEST_F(SdlWindowTest, TextEntryIsOnOnlyWhileAFieldAsksForIt) {
    ASSERT_TRUE(window_);
    struct Field : FrameSystem {
        Input* input = nullptr;
        bool focused = true;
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
    app_.removeSystem(&field);
}

}  // namespace
}  // namespace engine
