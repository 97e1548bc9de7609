/*
 * Keeps the player's settings in one copy in memory, backed by the settings store. The copy is
 * loaded on first use; a setter then changes the copy and the store together and passes a volume
 * on to the sound channel. Fullscreen stays out of the copy: its present state is asked of the
 * display, and the stored value is read only by Apply.
 */
#include "game/frame/GameSettings.h"

#include <algorithm>

#include "engine/app/Display.h"
#include "engine/audio/AudioChannel.h"
#include "engine/core/Settings.h"

namespace game {
namespace {

constexpr const char* kMusicVolume = "musicVolume";
constexpr const char* kSoundVolume = "soundVolume";
constexpr const char* kFullscreen = "fullscreen";
constexpr const char* kScreenShake = "screenShake";
constexpr const char* kHitFlash = "hitFlash";

struct Kept {
    bool loaded = false;
    int musicVolume = GameSettings::kDefaultVolume;
    int soundVolume = GameSettings::kDefaultVolume;
    bool screenShake = true;
    bool hitFlash = true;
};

Kept& kept() {
    static Kept values;
    return values;
}

// 130 becomes 100 and -5 becomes 0.
int clampedVolume(int volume) {
    return std::clamp(volume, 0, GameSettings::kMaxVolume);
}

// Stored volumes are clamped too, since the store may hold a number outside the range. The two
// options are kept as integers, and a missing one counts as on.
void load() {
    const engine::SettingsStore& store = engine::SettingsStore::shared();
    Kept& k = kept();
    k.musicVolume = clampedVolume(store.getInt(kMusicVolume, GameSettings::kDefaultVolume));
    k.soundVolume = clampedVolume(store.getInt(kSoundVolume, GameSettings::kDefaultVolume));
    k.screenShake = store.getInt(kScreenShake, 1) != 0;
    k.hitFlash = store.getInt(kHitFlash, 1) != 0;
    k.loaded = true;
}

const Kept& current() {
    if (!kept().loaded) load();
    return kept();
}

// Maps 0..100 to 0..1, so the default 80 gives 0.8. Without the casts, integer division would give
// 0 for every volume below 100.
float loudness(int volume) {
    return static_cast<float>(volume) / static_cast<float>(GameSettings::kMaxVolume);
}

}  // namespace

int GameSettings::musicVolume() {
    return current().musicVolume;
}

int GameSettings::soundVolume() {
    return current().soundVolume;
}

bool GameSettings::fullscreen() {
    return engine::Display::active().fullscreen();
}

bool GameSettings::screenShake() {
    return current().screenShake;
}

bool GameSettings::hitFlash() {
    return current().hitFlash;
}

void GameSettings::setMusicVolume(int volume) {
    // Loads the copy if needed, so that one new value does not sit among defaults that were not
    // read yet.
    current();
    kept().musicVolume = clampedVolume(volume);
    engine::SettingsStore::shared().setInt(kMusicVolume, kept().musicVolume);
    engine::AudioChannel::active().setMusicVolume(loudness(kept().musicVolume));
}

void GameSettings::setSoundVolume(int volume) {
    current();
    kept().soundVolume = clampedVolume(volume);
    engine::SettingsStore::shared().setInt(kSoundVolume, kept().soundVolume);
    engine::AudioChannel::active().setSoundVolume(loudness(kept().soundVolume));
}

void GameSettings::setFullscreen(bool on) {
    engine::SettingsStore::shared().setInt(kFullscreen, on ? 1 : 0);
    engine::Display::active().setFullscreen(on);
}

void GameSettings::setScreenShake(bool on) {
    current();
    kept().screenShake = on;
    engine::SettingsStore::shared().setInt(kScreenShake, on ? 1 : 0);
}

void GameSettings::setHitFlash(bool on) {
    current();
    kept().hitFlash = on;
    engine::SettingsStore::shared().setInt(kHitFlash, on ? 1 : 0);
}

void GameSettings::Apply() {
    // Calls load and not current, so the store is read again even when the copy is already filled.
    load();
    engine::AudioChannel::active().setMusicVolume(loudness(kept().musicVolume));
    engine::AudioChannel::active().setSoundVolume(loudness(kept().soundVolume));
    engine::Display::active().setFullscreen(engine::SettingsStore::shared().getInt(kFullscreen, 0) != 0);
}

}  // namespace game
