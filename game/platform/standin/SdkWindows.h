#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace engine {
class Entity;
}

namespace game {

// The stand-in SDK's own windows, drawn in-game from the templates "Prefabs/Sdk/<name>" above every
// game screen.
constexpr int kSdkWindowOrder = 2000;

// nullptr, logged, when the template is missing.
engine::Entity* openSdkWindow(std::string_view name);
void setWindowText(engine::Entity& window, const char* path, std::string text);
// Binds the button at `path` (replacing earlier listeners).
void onWindowPress(engine::Entity& window, const char* path, std::function<void()> press);

// The real-name windows.
void showPendingRealName(float seconds, std::function<void()> confirmed);
// The check passed: shown for `seconds`, or until the player goes on.
void showRealNamePassed(float seconds);
void showMinorNotice(int secondsLeft, std::function<void()> acknowledged);
void showUnverifiedRealName(std::function<void()> verified, std::function<void()> leave);
// The personal privacy settings window.
void showPrivacySettings();

}  // namespace game
