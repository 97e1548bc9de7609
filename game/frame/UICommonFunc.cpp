/*
 * Opens the dialogs through UIManager and draws the rewarded-video countdown. An opener creates
 * the screen by template name and then hands text and callbacks to its OnInit, or does nothing
 * more when creation fails. AdUpdate takes the seconds left from GameEntry, so the ad buttons
 * share one cool-down.
 */
#include "game/frame/UICommonFunc.h"

#include "engine/core/Entity.h"
#include "engine/ui/Text.h"
#include "game/frame/GameEntry.h"
#include "game/frame/TipsUI.h"
#include "game/frame/UIManager.h"

namespace game {

TipsUI_Confirm* UICommonFunc::Tips_Confirm(std::string content, std::function<void()> confirm) {
    auto* tips = UIManager::Instance().Create<TipsUI_Confirm>("TipsUI_Confirm");
    if (tips != nullptr) tips->OnInit(std::move(content), std::move(confirm));
    // Not null means the screen exists, not that OnInit found its parts.
    return tips;
}

void UICommonFunc::Tips_Select(std::string content, std::function<void()> confirm,
                               std::function<void()> cancle) {
    if (auto* tips = UIManager::Instance().Create<TipsUI_Select>("TipsUI_Select")) {
        tips->OnInit(std::move(content), std::move(confirm), std::move(cancle));
    }
}

void UICommonFunc::Tips_Text(std::string content) {
    if (auto* tips = UIManager::Instance().Create<TipsUI_Text>("TipsUI_Text"))
        tips->OnInit(std::move(content));
}

void UICommonFunc::AdUpdate(engine::Entity* timeCom) {
    // Without a GameEntry the cool-down counts as over.
    int left = GameEntry::Instance != nullptr ? GameEntry::Instance->GetAdTime() : 0;
    if (left <= 0) {
        HideAdTime(timeCom);
    } else {
        ShowAdTime(timeCom, left);
    }
}

void UICommonFunc::ShowAdTime(engine::Entity* timeCom, int time) {
    if (timeCom == nullptr) return;
    // Clock and label are looked up separately, so a template lacking one still shows the other.
    if (engine::Entity* clock = timeCom->find("time")) clock->setActive(true);
    engine::Entity* label = timeCom->find("time/Text");
    if (auto* text = label ? label->getComponent<engine::Text>() : nullptr) text->text = std::to_string(time);
}

void UICommonFunc::HideAdTime(engine::Entity* timeCom) {
    if (timeCom == nullptr) return;
    if (engine::Entity* clock = timeCom->find("time")) clock->setActive(false);
}

}  // namespace game
