/*
 * Shows the settings kept in GameSettings and changes them by button presses. The screen holds no
 * values of its own: a press runs a small action on GameSettings, and ShowSettings then reads
 * everything back and redraws each row. Controls are found by path, "panel/", the row's name and
 * the part, so the row names used in OnInit and ShowSettings must match the template.
 */
#include "game/ui/menu/SettingUI.h"

#include <string>

#include "engine/core/Entity.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/frame/GameSettings.h"
#include "game/ui/battle/PanelParts.h"

namespace game {
namespace {

constexpr const char* kOnSprite = "Sprite2D/UI/button";
constexpr const char* kOffSprite = "Sprite2D/UI/button_grey";

// under("music", "bar/fill") gives "panel/music/bar/fill".
std::string under(std::string_view row, std::string_view part) {
    return "panel/" + std::string(row) + "/" + std::string(part);
}

}  // namespace

void SettingUI::OnInit(MainCtrl&) {
    engine::Entity& root = entity();
    if (root.find("panel") == nullptr) engine::Log::error("SettingUI 模板缺少部件");
    bindButton(partOf<engine::Button>(root, "mask"), *this, &SettingUI::Close);
    // The actions capture nothing, which lets them pass as plain function pointers; each reads the
    // current setting at the time of the press, not when it is bound.
    bindPress("panel/music/minus",
              [] { GameSettings::setMusicVolume(GameSettings::musicVolume() - GameSettings::kVolumeStep); });
    bindPress("panel/music/plus",
              [] { GameSettings::setMusicVolume(GameSettings::musicVolume() + GameSettings::kVolumeStep); });
    bindPress("panel/sound/minus",
              [] { GameSettings::setSoundVolume(GameSettings::soundVolume() - GameSettings::kVolumeStep); });
    bindPress("panel/sound/plus",
              [] { GameSettings::setSoundVolume(GameSettings::soundVolume() + GameSettings::kVolumeStep); });
    bindPress("panel/fullscreen/toggle", [] { GameSettings::setFullscreen(!GameSettings::fullscreen()); });
    bindPress("panel/shake/toggle", [] { GameSettings::setScreenShake(!GameSettings::screenShake()); });
    bindPress("panel/flash/toggle", [] { GameSettings::setHitFlash(!GameSettings::hitFlash()); });
    ShowSettings();
}

// Listeners are added without removing earlier ones, so OnInit should run once per screen: bound
// twice, a toggle would flip and flip back. A path without a button is skipped.
void SettingUI::bindPress(std::string_view path, void (*action)()) {
    engine::Button* b = partOf<engine::Button>(entity(), path).get();
    if (b == nullptr) return;
    b->addListener([self = engine::handleOf(*this), action] {
        action();
        // The handle is looked up after the action, so the redraw is left out if the screen no
        // longer exists.
        if (SettingUI* ui = self.get()) ui->ShowSettings();
    });
}

void SettingUI::ShowSettings() {
    showVolume("music", GameSettings::musicVolume());
    showVolume("sound", GameSettings::soundVolume());
    showSwitch("fullscreen", GameSettings::fullscreen());
    showSwitch("shake", GameSettings::screenShake());
    showSwitch("flash", GameSettings::hitFlash());
}

void SettingUI::showVolume(std::string_view row, int volume) {
    engine::Entity& root = entity();
    setTextAt(root, under(row, "value"), std::to_string(volume));
    // Both sides are made float first; an integer division would leave the bar empty for every
    // volume below kMaxVolume. Half of kMaxVolume gives 0.5.
    if (engine::Image* bar = partOf<engine::Image>(root, under(row, "bar/fill")).get())
        bar->fillAmount = static_cast<float>(volume) / static_cast<float>(GameSettings::kMaxVolume);
    // At 0 the minus button is off and at kMaxVolume the plus button, so a press cannot start from
    // an end and step past it.
    if (engine::Button* b = partOf<engine::Button>(root, under(row, "minus")).get())
        b->interactable = volume > 0;
    if (engine::Button* b = partOf<engine::Button>(root, under(row, "plus")).get())
        b->interactable = volume < GameSettings::kMaxVolume;
}

void SettingUI::showSwitch(std::string_view row, bool on) {
    engine::Entity& root = entity();
    setTextAt(root, under(row, "toggle/Text"), on ? "开" : "关");
    // The toggle's own image shows the state as well as its label, so both are set together.
    if (engine::Image* look = partOf<engine::Image>(root, under(row, "toggle")).get())
        look->sprite = on ? kOnSprite : kOffSprite;
}

void SettingUI::Close() {
    entity().destroy();
}

}  // namespace game
