#pragma once

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/EntityRef.h"
#include "engine/core/Template.h"
#include "engine/ui/Button.h"
#include "game/account/ReplyRecords.h"

namespace game {

class MailCtrl;

// "{0}天{1}小时": the whole days and the hours left over, both negative once the mail has expired.
std::string mailSaveTimeText(std::chrono::duration<double> left);

// The mail screen: one row per mail with its title, sending date, time left and first reward; a
// tap on an untaken mail takes its reward, the bottom buttons take every reward or delete all mail.
// Rows are named by the mail's id and reused by position when the list is drawn again.
class MailUI : public engine::Component {
public:
    static constexpr const char* kRow = "Prefabs/Base/MailItem";

    const engine::EntityDef* mailItemAsset = nullptr;
    engine::EntityRef itemParent;
    MailCtrl* mailCtrl = nullptr;
    engine::Handle<engine::Button> allDelect;
    engine::Handle<engine::Button> allGet;
    engine::EntityRef emptyTip;  // "no mail" over an empty list

    void OnInit(MailCtrl& ctrl);
    void ShowMailList(const std::vector<std::shared_ptr<MailItem>>& mails);
    void RefreshMailItem(const MailItem& mailData);
    static void SetGetState(engine::Entity& row, bool isGet);
    // The first reward's amount in the row's reward frame; a mail without rewards leaves the number
    // as it is and hides the frame, so that a reused row shows no other mail's reward.
    static void ShowReward(engine::Entity& reward, const std::vector<RewardData>& rewards);
    void Close();

private:
    void showBottom(bool shown);
    void drawRow(engine::Entity& row, const MailItem& mail);
};

}  // namespace game
