/*
 * Sends the mail requests and, on success, updates the profile first and the screen second. The
 * profile's list is what gets drawn, so a reply that comes after the screen was closed still
 * updates the data and merely skips the drawing. Take-one redraws a single row; take-all and
 * delete-all redraw the whole list. All four requests hand a refusal to showMenuRefusal and a lost
 * reply to showMenuNoReply.
 */
#include "game/ui/menu/MailCtrl.h"

#include <memory>
#include <vector>

#include "game/frame/GameEntry.h"
#include "game/frame/UIManager.h"
#include "game/net/GameApi.h"
#include "game/ui/menu/MailUI.h"
#include "game/ui/menu/MainCtrl.h"
#include "game/ui/menu/MenuFailure.h"
#include "game/ui/menu/MenuRows.h"

namespace game {
namespace {

PlayerData* profile() {
    return GameEntry::PlayerData.get();
}

}  // namespace

void MailCtrl::GetMailList() {
    GameApi::mailList(
        [this](bool success, const MailListReply& reply, const nlohmann::json* data) {
            if (!success) return showMenuRefusal(data);
            if (profile() == nullptr) return;
            std::vector<std::shared_ptr<MailItem>> mails;
            mails.reserve(reply.mailList.size());
            // The reply is only lent to the handler, so each mail is copied into an object the
            // profile can share with the screen.
            for (const MailItem& mail : reply.mailList)
                mails.push_back(std::make_shared<MailItem>(mail));
            profile()->SetMailData(mails);
            if (MailUI* ui = openScreen(mailUI)) ui->ShowMailList(profile()->mailDatas);
        },
        showMenuNoReply);
}

void MailCtrl::CreateMailUI() {
    if (openScreen(mailUI) != nullptr) return;
    MailUI* screen = UIManager::Instance().Create<MailUI>("MailUI");
    // The handle is stored before OnInit and emptied when creation fails, so it does not keep
    // pointing at an earlier screen.
    mailUI = screen != nullptr ? engine::handleOf(*screen) : engine::Handle<MailUI>{};
    if (screen != nullptr) screen->OnInit(*this);
}

void MailCtrl::applyRewards(const RewardReply& reply) {
    if (profile() == nullptr) return;
    for (const RewardData& reward : reply.reward) {
        // Records that are not gold are skipped. Two gold records of 50 and 30 add 80 in two
        // steps, with the shown amount refreshed after each.
        if (!reward.isGold()) continue;
        profile()->AddMoney(reward.num);
        MainCtrl::Instance().ShowMoney();
    }
}

void MailCtrl::redrawFromProfile() {
    if (MailUI* ui = openScreen(mailUI); ui != nullptr && profile() != nullptr)
        ui->ShowMailList(profile()->mailDatas);
}

void MailCtrl::GetReward(const std::string& id) {
    GameApi::getReward(
        id,
        [this, id](bool success, const RewardReply& reply, const nlohmann::json* data) {
            if (!success) return showMenuRefusal(data);
            applyRewards(reply);
            if (profile() == nullptr) return;
            // A null result means there is no mail to redraw. Otherwise only that row's marks
            // change, so the rest of the list stays as drawn.
            std::shared_ptr<MailItem> mail = profile()->RefreshMilaData(id);
            if (MailUI* ui = openScreen(mailUI); ui != nullptr && mail != nullptr) ui->RefreshMailItem(*mail);
        },
        showMenuNoReply);
}

void MailCtrl::AllGet() {
    GameApi::getAllReward(
        [this](bool success, const RewardReply& reply, const nlohmann::json* data) {
            if (!success) return showMenuRefusal(data);
            applyRewards(reply);
            if (profile() != nullptr) profile()->RefreshMilaDataAll();
            redrawFromProfile();
        },
        showMenuNoReply);
}

void MailCtrl::AllDelect() {
    GameApi::delAllMail(
        [this](bool success, const RewardReply& reply, const nlohmann::json* data) {
            if (!success) return showMenuRefusal(data);
            // The delete reply has the same shape as a take reply, so any gold it reports is added
            // before the mails are removed from the profile.
            applyRewards(reply);
            if (profile() != nullptr) profile()->DelectMilaDataAll();
            redrawFromProfile();
        },
        showMenuNoReply);
}

}  // namespace game
