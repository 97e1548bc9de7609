#include "engine/app/Display.h"

namespace engine {
namespace {

class RememberedDisplay : public Display {
public:
    bool fullscreen() const override { return fullscreen_; }
    void setFullscreen(bool on) override { fullscreen_ = on; }

private:
    bool fullscreen_ = false;
};

RememberedDisplay standIn;
Display* installed = nullptr;

}  // namespace

Display& Display::active() {
    return installed != nullptr ? *installed : standIn;
}

void Display::setActive(Display* display) {
    installed = display;
}

}  // namespace engine
