#pragma once

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <string>

#include "engine/app/App.h"
#include "engine/app/Display.h"

namespace engine {

class SdlRenderBackend;

struct WindowOptions {
    std::string title;
    int width = 1280;
    int height = 720;
    // SDL's off-screen video driver with the software renderer: no display needed, same pictures.
    bool offscreen = false;
    bool vsync = true;
    std::string fontFile;  // the CJK font; empty: looked up on the system
};

// The desktop window: owns SDL video, the renderer (installed as the active render backend while
// the window lives) and the game controllers, and turns SDL events into the App's Input. F11
// toggles fullscreen; closing the window asks the App to quit. While it lives it is the active
// display.
class SdlWindow : public FrameSystem, public Display {
public:
    // nullptr, with the reason logged, when SDL cannot give a window.
    static std::unique_ptr<SdlWindow> open(App& app, const WindowOptions& options);
    // Whether a window can be shown: an X11 or Wayland display on desktop, the page in a browser.
    static bool displayAvailable();
    ~SdlWindow() override;
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    void pollInput() override;
    void lateFrame() override;  // follows the UI's text entry request of this frame

    // The next drawn frame is also written to this PNG file.
    void requestScreenshot(std::string path);
    // The last screenshot's outcome: empty on success, else the reason.
    const std::string& screenshotError() const;
    void toggleFullscreen();
    // An off-screen window keeps its size: the choice is only remembered.
    bool fullscreen() const override;
    void setFullscreen(bool on) override;
    bool offscreen() const { return offscreen_; }
    // Sleeps what is left of a 60th of a second since the last call, unless vsync paces the frames
    // (off-screen runs never wait).
    void waitForNextFrame();

private:
    SdlWindow(App& app, SDL_Window* window, SDL_Renderer* renderer, bool offscreen);
    void handle(const SDL_Event& event);
    void outputResized();
    Vec2 toDrawable(float windowX, float windowY) const;
    void openController(int deviceIndex);
    void readSticks();

    App& app_;
    SDL_Window* window_;
    SDL_Renderer* renderer_;
    SdlRenderBackend* backend_ = nullptr;  // owned as the active backend
    SDL_GameController* controller_ = nullptr;
    bool offscreen_;
    bool vsync_ = false;
    bool textInputOn_ = false;
    bool offscreenFullscreen_ = false;
    std::uint64_t lastFrame_ = 0;
};

}  // namespace engine
