#pragma once

#include <string_view>

#include "engine/core/Component.h"

namespace game {

class MainCtrl;

// The settings screen: music and sound loudness in steps, fullscreen, screen shake and hit flashes
// on or off. Every press is kept and applied at once; the background closes it.
class SettingUI : public engine::Component {
public:
    void OnInit(MainCtrl& mainCtrl);
    // Draws every control from the kept settings.
    void ShowSettings();
    void Close();

private:
    void bindPress(std::string_view path, void (*action)());
    void showVolume(std::string_view row, int volume);
    void showSwitch(std::string_view row, bool on);
};

}  // namespace game
