#pragma once

#include <functional>
#include <string>

namespace engine {
class Entity;
}

namespace game {

class TipsUI_Confirm;

// Entry points of the three dialogs, and the rewarded-video countdown drawn on ad buttons.
struct UICommonFunc {
    // The dialog shown, for callers that watch it close; nullptr when its template is missing.
    static TipsUI_Confirm* Tips_Confirm(std::string content, std::function<void()> confirm);
    static void Tips_Select(std::string content, std::function<void()> confirm, std::function<void()> cancle);
    static void Tips_Text(std::string content);
    // Called every frame by each screen with an ad button; `timeCom` holds the children "time" and
    // "time/Text".
    static void AdUpdate(engine::Entity* timeCom);
    static void ShowAdTime(engine::Entity* timeCom, int time);
    static void HideAdTime(engine::Entity* timeCom);
};

}  // namespace game
