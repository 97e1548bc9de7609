#pragma once

namespace game {

// The player's own settings: music and sound loudness, fullscreen, and whether the battle shakes the
// screen and flashes what is hit. Kept in the settings store (they survive restarts) and applied the
// moment they change; the battle reads the two options from memory, not from the file, on every hit.
class GameSettings {
public:
    static constexpr int kMaxVolume = 100;
    static constexpr int kVolumeStep = 10;
    static constexpr int kDefaultVolume = 80;

    static int musicVolume();
    static int soundVolume();
    static bool fullscreen();  // the window's present state
    static bool screenShake();
    static bool hitFlash();

    // Each keeps the value (volumes clamped to 0..kMaxVolume) and applies it at once.
    static void setMusicVolume(int volume);
    static void setSoundVolume(int volume);
    static void setFullscreen(bool on);
    static void setScreenShake(bool on);
    static void setHitFlash(bool on);

    // Reads the kept values again and applies them all: at start-up, once the window and the sound
    // device exist.
    static void Apply();
};

}  // namespace game
