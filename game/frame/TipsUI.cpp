/*
 * Fills the dialogs with text and callbacks and closes them by destroying their entity. OnInit
 * stores the callbacks, InitBase sets the text and binds the background, and BindButton connects
 * the remaining buttons. Their presses go through CloseThen, whereas the background calls Destroy
 * directly, so no callback runs from it.
 */
#include "game/frame/TipsUI.h"

#include "engine/core/Entity.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace game {

void TipsUIBase::Destroy() {
    entity().destroy();
}

bool TipsUIBase::InitBase(std::string content) {
    contentStr = std::move(content);
    engine::Entity* part = entity().find("bg/content");
    auto* text = part ? part->getComponent<engine::Text>() : nullptr;
    if (text == nullptr) {
        engine::Log::error("对话框缺少部件 bg/content: {}", entity().name());
        return false;
    }
    text->text = contentStr;
    // A missing background button is only logged and InitBase still succeeds; a missing text part
    // has already ended it.
    BindButton("mask", [this] { Destroy(); });
    return true;
}

void TipsUIBase::CloseThen(const std::function<void()>& callback) {
    Destroy();
    if (callback) callback();
}

void TipsUIBase::BindButton(const char* path, std::function<void()> press) {
    engine::Entity* part = entity().find(path);
    auto* button = part ? part->getComponent<engine::Button>() : nullptr;
    if (button == nullptr) {
        engine::Log::error("对话框缺少按钮 {}: {}", path, entity().name());
        return;
    }
    // Old listeners go first, so a second OnInit on the same dialog does not make one press act
    // twice.
    button->removeAllListeners();
    button->addListener(std::move(press));
}

void TipsUI_Confirm::OnInit(std::string content, std::function<void()> confirmAction) {
    confirm = std::move(confirmAction);
    // The listener reads the stored action when pressed; with an empty one the button just closes
    // the dialog.
    if (InitBase(std::move(content))) BindButton("bg/confirm", [this] { Confirm(); });
}

void TipsUI_Confirm::Confirm() {
    CloseThen(confirm);
}

void TipsUI_Select::OnInit(std::string content, std::function<void()> confirmAction,
                           std::function<void()> cancelAction) {
    confirm = std::move(confirmAction);
    cancle = std::move(cancelAction);
    if (!InitBase(std::move(content))) return;
    BindButton("bg/confirm", [this] { Confirm(); });
    BindButton("bg/cancel", [this] { Cancle(); });
}

void TipsUI_Select::Confirm() {
    CloseThen(confirm);
}

void TipsUI_Select::Cancle() {
    CloseThen(cancle);
}

void TipsUI_Text::OnInit(std::string content) {
    InitBase(std::move(content));
}

}  // namespace game
