/*
 * Takes a nickname from the player and has the server accept it. Confirm lets a name through to
 * SendName only when the local check answers Send and no request is running. SendName raises
 * sending_, and both of its callbacks lower it again if the prompt still exists. Acceptance closes
 * the prompt, while a refusal or a missing reply leaves it open with the reason in the tip line,
 * ready for another try.
 */
#include "game/ui/menu/MakeNameUI.h"

#include "engine/core/Entity.h"
#include "engine/core/Log.h"
#include "game/frame/GameEntry.h"
#include "game/net/GameApi.h"
#include "game/ui/battle/PanelParts.h"
#include "game/ui/menu/MainCtrl.h"
#include "game/ui/menu/MenuFailure.h"
#include "game/ui/menu/NicknameRule.h"

namespace game {

void MakeNameUI::OnInit() {
    engine::Entity& root = entity();
    name = partOf<engine::InputField>(root, "bg/name");
    confirm = partOf<engine::Button>(root, "bg/confirm");
    cancle = partOf<engine::Button>(root, "bg/cancle");
    tip = partOf<engine::Text>(root, "bg/tip");
    if (!name || !confirm || !cancle || !tip) engine::Log::error("MakeNameUI 模板缺少部件");
    bindButton(confirm, *this, &MakeNameUI::Confirm);
    bindButton(cancle, *this, &MakeNameUI::Cancle);
    // The field's own button lets a keyboard or a gamepad start typing.
    if (engine::InputField* field = name.get()) {
        // The button on the field is optional; its listener holds a handle because it must not
        // touch a field that is gone.
        if (auto* press = field->entity().getComponent<engine::Button>())
            press->addListener([handle = name] {
                if (engine::InputField* f = handle.get()) f->focus();
            });
    }
    ShowTip("");
}

void MakeNameUI::Confirm() {
    engine::InputField* field = name.get();
    if (field == nullptr || sending_) return;
    const std::string text = field->text;
    switch (checkNickname(text)) {
        case NicknameCheck::Empty:
            // An empty name is ignored without a message, and the tip line keeps what it showed.
            return;
        case NicknameCheck::TooLong:
            return ShowTip(kNicknameTooLong);
        case NicknameCheck::NoChinese:
            return ShowTip(kNicknameNoChinese);
        case NicknameCheck::Send:
            return SendName(text);
    }
}

void MakeNameUI::Cancle() {
    entity().destroy();
}

void MakeNameUI::SendName(const std::string& nickname) {
    sending_ = true;
    ShowTip("");
    auto self = engine::handleOf(*this);
    GameApi::setNickname(
        nickname,
        [self](bool success, const NicknameReply& reply, const nlohmann::json* data) {
            MakeNameUI* ui = self.get();
            // Lowered before the result is looked at, so that a refused name can be corrected and
            // sent again.
            if (ui != nullptr) ui->sending_ = false;
            if (!success) {
                engine::Log::error("设置昵称失败 {}", data != nullptr ? data->dump() : std::string());
                if (ui != nullptr) ui->ShowTip(menuRefusalText(data));
                return;
            }
            // Runs even when the prompt was cancelled meanwhile: the server has already taken the
            // name, so profile and main screen must follow. The name stored is the one in the
            // reply, not the text typed.
            if (GameEntry::PlayerData) GameEntry::PlayerData->SetNickName(reply.nickname);
            MainCtrl::Instance().ShowName();
            if (ui != nullptr) ui->entity().destroy();
        },
        [self] {
            if (MakeNameUI* ui = self.get()) {
                ui->sending_ = false;
                ui->ShowTip(kMenuNoReply);
            }
        });
}

void MakeNameUI::ShowTip(std::string text) {
    setText(tip, std::move(text));
}

}  // namespace game
