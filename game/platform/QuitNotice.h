#pragma once

#include <string>

namespace game {

// Ends the program once the player has read why: the game pauses behind a dialog, and closing it (by
// its button, its background, or by itself after kReadSeconds of real time when nobody is there to
// press) quits. The settings store writes every change through, so nothing is lost.
struct QuitNotice {
    static constexpr float kReadSeconds = 20.f;
    static constexpr int kSortingOrder = 3000;  // above the SDK's windows and the logo

    // A second notice while one is shown is dropped: the program is ending already.
    static void Show(std::string text);
    static bool showing();
};

}  // namespace game
