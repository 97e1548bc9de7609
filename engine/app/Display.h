#pragma once

namespace engine {

// The window's display mode as the game may change it. The desktop window installs itself while it
// lives; every other run (headless, tests) has a stand-in that only remembers the choice.
class Display {
public:
    virtual ~Display() = default;
    virtual bool fullscreen() const = 0;
    virtual void setFullscreen(bool on) = 0;

    static Display& active();
    // Installs a display owned elsewhere; nullptr restores the stand-in.
    static void setActive(Display* display);
};

}  // namespace engine
