/*
 * Draws the profile's mails as rows and sends taps on them to the controller. OnInit must run
 * first: it finds the parts and stores the controller that the row taps need. ShowMailList trims
 * surplus rows and then fills the others by position, while RefreshMailItem finds one row by the
 * mail id that drawRow gave it as a name. Rows are reused, so drawRow has to reset whatever an
 * earlier mail left behind.
 */
#include "game/ui/menu/MailUI.h"

#include <cmath>

#include "engine/core/Entity.h"
#include "engine/core/Log.h"
#include "game/frame/DatetimeFunc.h"
#include "game/frame/GameEntry.h"
#include "game/ui/battle/PanelParts.h"
#include "game/ui/menu/MailCtrl.h"
#include "game/ui/menu/MenuRows.h"

namespace game {
namespace {

// The time left in the row's gold, or in red once the mail has expired.
constexpr engine::Vec3 kTimeLeft{1.f, 0.85f, 0.3f};
constexpr engine::Vec3 kExpired{1.f, 0.3f, 0.25f};

// Uses the profile's clock while a profile exists, and this machine's clock otherwise.
std::chrono::system_clock::time_point now() {
    return GameEntry::PlayerData ? GameEntry::PlayerData->now() : std::chrono::system_clock::now();
}

}  // namespace

std::string mailSaveTimeText(std::chrono::duration<double> left) {
    // Truncated toward zero, as a time span's days and hours are.
    const auto seconds = static_cast<long long>(std::trunc(left.count()));
    // For 100000 seconds this gives 1 day; the remainder 13600 gives 3 hours. For -90000 it gives
    // -1 and -1, as integer division also truncates toward zero.
    const long long days = seconds / 86400;
    const long long hours = seconds % 86400 / 3600;
    return std::to_string(days) + "天" + std::to_string(hours) + "小时";
}

void MailUI::OnInit(MailCtrl& ctrl) {
    mailCtrl = &ctrl;
    engine::Entity& root = entity();
    itemParent = entityOf(root, "mailList/Viewport/Content");
    allDelect = partOf<engine::Button>(root, "bottom/allDelect");
    allGet = partOf<engine::Button>(root, "bottom/allGet");
    emptyTip = entityOf(root, "mailList/empty");
    mailItemAsset = engine::Templates::load(kRow);
    // Logged without stopping, because every later use tests the part again.
    if (!itemParent.alive() || !allDelect || !allGet || mailItemAsset == nullptr)
        engine::Log::error("MailUI 模板缺少部件");
    bindButton(partOf<engine::Button>(root, "mask"), *this, &MailUI::Close);
    // The listeners refer to the controller itself, so it has to outlive the screen's buttons.
    if (engine::Button* b = allDelect.get()) b->addListener([&ctrl] { ctrl.AllDelect(); });
    if (engine::Button* b = allGet.get()) b->addListener([&ctrl] { ctrl.AllGet(); });
    // Nothing to take or delete before the server has told; the keys' focus then starts on the
    // first mail rather than on a bottom button.
    showBottom(false);
    setShown(emptyTip, false);
}

void MailUI::showBottom(bool shown) {
    if (engine::Button* b = allDelect.get()) b->entity().setActive(shown);
    if (engine::Button* b = allGet.get()) b->entity().setActive(shown);
}

void MailUI::ShowMailList(const std::vector<std::shared_ptr<MailItem>>& mails) {
    engine::Entity* rows = itemParent.get();
    if (rows == nullptr) return;
    // Trims from the end, so the remaining rows keep their positions: with 5 rows and 3 mails,
    // rows 4 and 3 go. Detaching the row is what lowers the count and ends the loop.
    while (rows->childCount() > mails.size()) {
        engine::Entity* extra = rows->child(rows->childCount() - 1);
        // Out of the list at once: a redraw later in this frame must not reuse a row on its way out.
        extra->setActive(false);
        extra->setParent(nullptr);
        extra->destroy();
    }
    for (size_t i = 0; i < mails.size(); ++i) {
        engine::Entity* row = menuRowAt(*rows, i, kRow);
        if (row == nullptr) return;
        // An empty pointer in the list leaves its row as it was.
        if (mails[i]) drawRow(*row, *mails[i]);
    }
    setShown(emptyTip, mails.empty());
    // The bottom buttons appear even for an empty list; what they wait for is the first list, not
    // the first mail.
    showBottom(true);
}

void MailUI::drawRow(engine::Entity& row, const MailItem& mail) {
    row.setName(mail.id);
    SetGetState(row, mail.isGet);
    setTextAt(row, "name", mail.title);
    setTextAt(row, "sendTime", DatetimeFunc::ShortDate(DatetimeFunc::UnixTimeStampToDateTime(mail.createAt)));
    const auto left = mail.SaveTime(now());
    setTextAt(row, "saveTime", mailSaveTimeText(left));
    if (auto* time = partOf<engine::Text>(row, "saveTime").get())
        time->color = left.count() < 0 ? kExpired : kTimeLeft;
    if (engine::Entity* reward = row.find("itemFrame")) ShowReward(*reward, mail.rewards);
    auto* tap = row.getComponent<engine::Button>();
    if (tap == nullptr) return;
    // A reused row still carries the tap of the mail it showed before; without this, one tap would
    // also ask for that mail's reward. A taken mail then gets no new listener.
    tap->removeAllListeners();
    if (mail.isGet || mailCtrl == nullptr) return;
    // The listener keeps its own copy of the id, so it does not depend on the mail record staying
    // alive.
    tap->addListener([ctrl = mailCtrl, id = mail.id] { ctrl->GetReward(id); });
}

// Only the read marks change. An id with no row, for instance after the list was redrawn without
// it, is ignored.
void MailUI::RefreshMailItem(const MailItem& mailData) {
    engine::Entity* rows = itemParent.get();
    if (engine::Entity* row = rows != nullptr ? rows->find(mailData.id) : nullptr)
        SetGetState(*row, mailData.isGet);
}

void MailUI::SetGetState(engine::Entity& row, bool isGet) {
    showAt(row, "unRead", !isGet);
    showAt(row, "read", isGet);
}

void MailUI::ShowReward(engine::Entity& reward, const std::vector<RewardData>& rewards) {
    reward.setActive(!rewards.empty());
    if (!rewards.empty()) setTextAt(reward, "num", std::to_string(rewards.front().num));
}

void MailUI::Close() {
    entity().destroy();
}

}  // namespace game
