/*
 * Brings up SDL video, a window and a renderer, then feeds SDL's events into the App's Input. Each
 * pollInput drains the event queue through handle, then samples the state that is read and not
 * queued: output size and stick positions. Mouse and finger positions are converted to renderer
 * pixels on the way in, and the text entry area is converted back to window units on the way out.
 * The render backend is owned by RenderBackend and only pointed to here, which fixes the order of
 * setup in open and of teardown in the destructor.
 */
#include "engine/app/sdl/SdlWindow.h"

#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstdlib>
#include <string_view>

#include "engine/app/sdl/KeyMap.h"
#include "engine/core/Log.h"
#include "engine/render/Utf8.h"
#include "engine/render/sdl/SdlRenderBackend.h"
#include "engine/render/sdl/SystemFont.h"

namespace engine {
namespace {

// SDL counts initialisations per subsystem, so each successful init with this mask is paired with
// one quit using the same mask.
constexpr Uint32 kSubsystems = SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER;

// SDL axes run from -32768 to 32767, so full deflection gives 1.0 one way and about -1.00003 the
// other. No dead zone is applied, so a resting stick may read slightly off zero.
float axis(SDL_GameController* c, SDL_GameControllerAxis a) {
    return static_cast<float>(SDL_GameControllerGetAxis(c, a)) / 32767.f;
}

// SDL reports the composition caret in code points; Input keeps bytes.
int caretBytes(std::string_view text, int codepoints) {
    // A negative caret is raised to 0 first, since casting it to size_t would give a huge count.
    // With the text "你好" and a caret of 1, the prefix is "你", 3 bytes in UTF-8.
    return static_cast<int>(utf8Prefix(text, static_cast<size_t>(std::max(0, codepoints))).size());
}

}  // namespace

// Hints come first, then the subsystems, window, renderer and backend, each needing the one
// before. Registration with the App and as the display comes last, when the object is complete.
std::unique_ptr<SdlWindow> SdlWindow::open(App& app, const WindowOptions& options) {
    if (options.offscreen) {
        // The video driver is picked during SDL_InitSubSystem and the render driver in
        // SDL_CreateRenderer, so setting these hints later would have no effect.
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
        // The software renderer needs no EGL; loading the system's only costs start-up time (and
        // leaves allocations behind at exit that the sanitizer build reports).
        setenv("SDL_VIDEO_EGL_DRIVER", "none", 0);
    }
    // Lets long compositions arrive whole as SDL_TEXTEDITING_EXT, whose text handle has to free.
    SDL_SetHint(SDL_HINT_IME_SUPPORT_EXTENDED_TEXT, "1");
    SDL_SetHint(SDL_HINT_IME_SHOW_UI, "1");
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");  // fingers arrive once, as touches
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    if (SDL_InitSubSystem(kSubsystems) != 0) {
        Log::error("无法启动 SDL 视频: {}", SDL_GetError());
        return nullptr;
    }
    // IMG_Init returns the formats that are ready, hence the mask test. A failure here or in the
    // font library is logged and start-up goes on.
    if ((IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG) == 0) Log::error("无法启动 PNG 读取: {}", IMG_GetError());
    if (TTF_Init() != 0) Log::error("无法启动字体: {}", TTF_GetError());

    // With high DPI allowed the output can have more pixels than the window has units, which is
    // why toDrawable exists.
    const Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI |
                         (options.offscreen ? 0u : static_cast<Uint32>(SDL_WINDOW_SHOWN));
    SDL_Window* window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                          SDL_WINDOWPOS_CENTERED, options.width, options.height, flags);
    if (window == nullptr) {
        Log::error("无法创建窗口: {}", SDL_GetError());
        SDL_QuitSubSystem(kSubsystems);
        return nullptr;
    }
    Uint32 rendererFlags = options.offscreen ? SDL_RENDERER_SOFTWARE : SDL_RENDERER_ACCELERATED;
    if (options.vsync && !options.offscreen) rendererFlags |= SDL_RENDERER_PRESENTVSYNC;
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, rendererFlags);
    // The fallback asks for no vsync, so its frames are normally paced by waitForNextFrame.
    if (renderer == nullptr && !options.offscreen) {
        Log::warn("没有硬件渲染器, 改用软件渲染: {}", SDL_GetError());
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (renderer == nullptr) {
        Log::error("无法创建渲染器: {}", SDL_GetError());
        SDL_DestroyWindow(window);
        SDL_QuitSubSystem(kSubsystems);
        return nullptr;
    }
    std::unique_ptr<SdlWindow> w(new SdlWindow(app, window, renderer, options.offscreen));
    SDL_RendererInfo info;
    // Records what the renderer reports and not what was requested, because waitForNextFrame skips
    // its sleep on the strength of this flag.
    w->vsync_ = SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
    const std::string font = options.fontFile.empty() ? findCjkFont() : options.fontFile;
    auto backend = std::make_unique<SdlRenderBackend>(renderer, font);
    // The raw pointer is taken before the move empties the unique_ptr. It stays valid only while
    // this backend is the active one.
    w->backend_ = backend.get();
    RenderBackend::setActive(std::move(backend));
    // Must follow the backend_ assignment, since pollInput dereferences it.
    app.addSystem(w.get());
    Display::setActive(w.get());
    return w;
}

SdlWindow::SdlWindow(App& app, SDL_Window* window, SDL_Renderer* renderer, bool offscreen)
    : app_(app), window_(window), renderer_(renderer), offscreen_(offscreen) {
    // SDL starts with text entry on; the UI turns it on while a field has focus.
    SDL_StopTextInput();
    // Picks up a gamepad that is already plugged in, stopping at the first one that opens.
    for (int i = 0; i < SDL_NumJoysticks() && controller_ == nullptr; ++i)
        openController(i);
    lastFrame_ = SDL_GetPerformanceCounter();
}

SdlWindow::~SdlWindow() {
    // Another display may have been installed since, and that one must stay active.
    if (&Display::active() == this) Display::setActive(nullptr);
    app_.removeSystem(this);
    RenderBackend::setActive(nullptr);  // its textures go before the renderer
    if (controller_ != nullptr) SDL_GameControllerClose(controller_);
    SDL_DestroyRenderer(renderer_);
    SDL_DestroyWindow(window_);
    TTF_Quit();
    IMG_Quit();
    SDL_QuitSubSystem(kSubsystems);
}

void SdlWindow::openController(int deviceIndex) {
    // One controller is used at a time; others are ignored while it is open, including an added
    // event for the same device.
    if (controller_ != nullptr || !SDL_IsGameController(deviceIndex)) return;
    controller_ = SDL_GameControllerOpen(deviceIndex);
    if (controller_ != nullptr) Log::info("手柄已连接: {}", SDL_GameControllerName(controller_));
}

// Scales each axis by output pixels per window unit. With a 1280x720 window and a 2560x1440
// output, (100, 50) becomes (200, 100). A window side of zero uses a scale of 1 and avoids
// dividing by zero.
Vec2 SdlWindow::toDrawable(float windowX, float windowY) const {
    int ww = 0, wh = 0, dw = 0, dh = 0;
    SDL_GetWindowSize(window_, &ww, &wh);
    SDL_GetRendererOutputSize(renderer_, &dw, &dh);
    const float sx = ww > 0 ? static_cast<float>(dw) / static_cast<float>(ww) : 1.f;
    const float sy = wh > 0 ? static_cast<float>(dh) / static_cast<float>(wh) : 1.f;
    return {windowX * sx, windowY * sy};
}

void SdlWindow::pollInput() {
    Input& in = app_.input();
    SDL_Event event;
    while (SDL_PollEvent(&event))
        handle(event);
    // Read after the events, so a resize handled in this poll is already reflected.
    in.setScreenSize(backend_->outputSize());
    readSticks();
}

void SdlWindow::readSticks() {
    // Without a controller the sticks are set to zero, otherwise the last deflection would persist
    // after unplugging.
    if (controller_ == nullptr) {
        app_.input().setSticks({}, {});
        return;
    }
    // SDL's y axes point down; the game's point up.
    app_.input().setSticks(
        {axis(controller_, SDL_CONTROLLER_AXIS_LEFTX), -axis(controller_, SDL_CONTROLLER_AXIS_LEFTY)},
        {axis(controller_, SDL_CONTROLLER_AXIS_RIGHTX), -axis(controller_, SDL_CONTROLLER_AXIS_RIGHTY)});
}

void SdlWindow::handle(const SDL_Event& e) {
    Input& in = app_.input();
    switch (e.type) {
        case SDL_QUIT:
            app_.quit(0);
            break;
        case SDL_WINDOWEVENT:
            // Releases that happen while another window has the focus are not delivered here, so
            // held keys and pointers are let go now or they would stay down.
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                in.releaseAllKeys();
                in.cancelPointers();
            }
            break;
        // The graphics device was lost along with its textures, so they have to be created again
        // before drawing.
        case SDL_RENDER_DEVICE_RESET:
            backend_->reloadTextures();
            break;
        case SDL_KEYDOWN:
            // Auto-repeat is excluded, or holding F11 would flip the mode over and over. The key
            // is still passed on to Input below.
            if (e.key.keysym.sym == SDLK_F11 && e.key.repeat == 0) toggleFullscreen();
            if (auto key = keyFromSdl(e.key.keysym.sym)) in.keyDown(*key, e.key.repeat != 0);
            break;
        case SDL_KEYUP:
            if (auto key = keyFromSdl(e.key.keysym.sym)) in.keyUp(*key);
            break;
        case SDL_MOUSEMOTION:
            // Skips mouse events that SDL synthesises from touches; the finger cases below already
            // report those.
            if (e.motion.which != SDL_TOUCH_MOUSEID)
                in.pointerMove(Input::kMousePointerId, PointerSource::Mouse,
                               toDrawable(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
            const Vec2 at = toDrawable(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
            if (e.type == SDL_MOUSEBUTTONDOWN)
                in.pointerDown(Input::kMousePointerId, PointerSource::Mouse, at);
            else
                in.pointerUp(Input::kMousePointerId, at);
            break;
        }
        case SDL_MOUSEWHEEL: {
            // SDL negates the wheel values under flipped ("natural") scrolling, and multiplying by
            // -1 undoes that: a reported -1 becomes 1.
            const float flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.f : 1.f;
            in.addWheel({e.wheel.preciseX * flip, e.wheel.preciseY * flip});
            break;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // Finger positions are fractions of the window.
            const Vec2 size = backend_->outputSize();
            const Vec2 at{e.tfinger.x * size.x, e.tfinger.y * size.y};
            const auto id = static_cast<std::int64_t>(e.tfinger.fingerId);
            if (e.type == SDL_FINGERDOWN)
                in.pointerDown(id, PointerSource::Touch, at);
            else if (e.type == SDL_FINGERMOTION)
                in.pointerMove(id, PointerSource::Touch, at);
            else
                in.pointerUp(id, at);
            break;
        }
        case SDL_TEXTINPUT:
            in.commitText(e.text.text);
            break;
        case SDL_TEXTEDITING:
            in.setComposition(e.edit.text, caretBytes(e.edit.text, e.edit.start));
            break;
        case SDL_TEXTEDITING_EXT:
            // The receiver owns this heap text. It is freed only after both the composition and
            // the caret have been read from it.
            if (e.editExt.text != nullptr) {
                in.setComposition(e.editExt.text, caretBytes(e.editExt.text, e.editExt.start));
                SDL_free(e.editExt.text);
            }
            break;
        case SDL_CONTROLLERDEVICEADDED:
            // For an added event `which` is a device index, while for a removed event it is an
            // instance id.
            openController(e.cdevice.which);
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            // Compares instance ids so that unplugging some other gamepad leaves the current one
            // open.
            if (controller_ != nullptr &&
                SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller_)) == e.cdevice.which) {
                SDL_GameControllerClose(controller_);
                controller_ = nullptr;
                // Falls over to another gamepad that is still connected, as its added event has
                // already passed.
                for (int i = 0; i < SDL_NumJoysticks() && controller_ == nullptr; ++i)
                    openController(i);
            }
            break;
        case SDL_CONTROLLERBUTTONDOWN:
            if (auto key = keyFromControllerButton(e.cbutton.button)) in.keyDown(*key);
            break;
        case SDL_CONTROLLERBUTTONUP:
            if (auto key = keyFromControllerButton(e.cbutton.button)) in.keyUp(*key);
            break;
        default:
            break;
    }
}

// textInputOn_ remembers what SDL was last told, so entry is started and stopped only on a change,
// while the area is refreshed on every frame that wants text.
void SdlWindow::lateFrame() {
    const Input& in = app_.input();
    if (in.textInputWanted()) {
        const TextInputArea& a = in.textInputArea();
        // Converting (1, 1) yields the scale itself. SDL wants window units, so the pixels are
        // divided by it: x = 400 at scale 2 becomes 200.
        const Vec2 scale = toDrawable(1.f, 1.f);
        SDL_Rect r{static_cast<int>(a.x / scale.x), static_cast<int>(a.y / scale.y),
                   static_cast<int>(a.w / scale.x), static_cast<int>(a.h / scale.y)};
        SDL_SetTextInputRect(&r);
        if (!textInputOn_) SDL_StartTextInput();
        textInputOn_ = true;
    } else if (textInputOn_) {
        SDL_StopTextInput();
        textInputOn_ = false;
    }
}

void SdlWindow::requestScreenshot(std::string path) {
    backend_->requestScreenshot(std::move(path));
}

const std::string& SdlWindow::screenshotError() const {
    return backend_->screenshotError();
}

void SdlWindow::toggleFullscreen() {
    // The desktop fullscreen flag contains the plain fullscreen bit, so a nonzero result covers
    // either kind.
    const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    if (SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) {
        Log::warn("无法切换全屏: {}", SDL_GetError());
        return;
    }
    outputResized();
}

bool SdlWindow::fullscreen() const {
    if (offscreen_) return offscreenFullscreen_;
    return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

void SdlWindow::setFullscreen(bool on) {
    if (offscreen_) {
        offscreenFullscreen_ = on;
        return;
    }
    // Toggling only on a difference makes repeated calls with the same value harmless.
    if (fullscreen() != on) toggleFullscreen();
}

// SDL's renderer takes up a new window size only from a resize event, and without a window manager
// none may follow a fullscreen change: it would go on drawing into the window's old surface. It is
// told at once (an event watch sees a pushed event as it is pushed), and the output read again.
void SdlWindow::outputResized() {
    SDL_Event resized{};
    resized.type = SDL_WINDOWEVENT;
    resized.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
    resized.window.windowID = SDL_GetWindowID(window_);
    SDL_GetWindowSize(window_, &resized.window.data1, &resized.window.data2);
    SDL_PushEvent(&resized);
    // Updates Input at once, so code running before the next pollInput already sees the new size.
    app_.input().setScreenSize(backend_->outputSize());
}

bool SdlWindow::displayAvailable() {
#ifdef __EMSCRIPTEN__
    return true;  // the page's canvas
#else
    // Only checks that a variable is set and not empty; no connection to the display server is
    // tried.
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x11 != nullptr && *x11 != '\0') || (wayland != nullptr && *wayland != '\0');
#endif
}

void SdlWindow::waitForNextFrame() {
    // In a browser each frame comes from its animation frame, and SDL_Delay would spin.
#ifndef __EMSCRIPTEN__
    constexpr double kFrameSeconds = 1.0 / 60.0;
    const std::uint64_t freq = SDL_GetPerformanceFrequency();
    // A minimised window may present without waiting for the display.
    const bool paced = vsync_ && (SDL_GetWindowFlags(window_) & SDL_WINDOW_MINIMIZED) == 0;
    if (!paced && !offscreen_) {
        const double spent =
            static_cast<double>(SDL_GetPerformanceCounter() - lastFrame_) / static_cast<double>(freq);
        // The cast drops the fraction, so the sleep never asks for too long: after 10 ms of work,
        // 6.67 ms remain and 6 are requested.
        if (spent < kFrameSeconds) SDL_Delay(static_cast<Uint32>((kFrameSeconds - spent) * 1000.0));
    }
#endif
    // Stamped after the sleep, so the next call measures only the time from here on.
    lastFrame_ = SDL_GetPerformanceCounter();
}

}  // namespace engine
