/*
 * Opens the menu screens and carries their requests to the server. A handler typically reports a
 * refusal and stops, then writes the reply to the profile, then redraws the screen if it is still
 * open. The handles kept here let a late reply find its screen or skip it. Hero, portrait and
 * ranking screens are created once their reply arrives, whereas the talent, collection and
 * achievement screens are created at the press and filled by a separate request. A battle starts
 * by passing from hero to level to gameManager.
 */
#include "game/ui/menu/MainCtrl.h"

#include "engine/core/Log.h"
#include "game/battle/gameManager.h"
#include "game/frame/AudioManager.h"
#include "game/frame/ConstStr.h"
#include "game/frame/GameEntry.h"
#include "game/frame/SDKManager.h"
#include "game/frame/UICommonFunc.h"
#include "game/frame/UIManager.h"
#include "game/net/GameApi.h"
#include "game/ui/menu/AchievementUI.h"
#include "game/ui/menu/CollectionUI.h"
#include "game/ui/menu/MailCtrl.h"
#include "game/ui/menu/MainUI_Test.h"
#include "game/ui/menu/MakeNameUI.h"
#include "game/ui/menu/MenuFailure.h"
#include "game/ui/menu/MenuRows.h"
#include "game/ui/menu/RankListUI.h"
#include "game/ui/menu/SelectHeroUI.h"
#include "game/ui/menu/SelectItemUI.h"
#include "game/ui/menu/SelectLevelUI.h"
#include "game/ui/menu/SelectPortraitUI.h"
#include "game/ui/menu/SettingUI.h"

namespace game {
namespace {

PlayerData* profile() {
    return GameEntry::PlayerData.get();
}

// Turns a failed creation into an empty handle, so callers test the handle alone and a failed
// attempt also replaces an older one.
template <typename T>
engine::Handle<T> created(std::string_view name) {
    T* screen = UIManager::Instance().Create<T>(name);
    return screen != nullptr ? engine::handleOf(*screen) : engine::Handle<T>{};
}

}  // namespace

MainCtrl& MainCtrl::Instance() {
    // Allocated once and not deleted, which keeps the this pointer in the request handlers valid
    // however late a reply comes.
    static MainCtrl* ctrl = new MainCtrl();  // kept for the whole run, across scene loads
    return *ctrl;
}

// The main screen is created before the name check, so the name screen, when one is needed, comes
// second.
void MainCtrl::OnInit() {
    engine::Log::info("MainCtrl OnInit");
    AudioManager::Instance().PlaySound(ConstStr::MainAudio);
    CreateMainUI();
    CheckNickName();
}

void MainCtrl::CreateMainUI() {
    mainUI = created<MainUI_Test>("MainUI_Test");
    if (MainUI_Test* ui = mainUI.get()) ui->OnInit(*this);
}

void MainCtrl::CheckNickName() {
    // Without a profile nothing is known about the name, so the player is not asked for one.
    if (profile() == nullptr || profile()->isSetName) return;
    makeNameUI = created<MakeNameUI>("MakeNameUI");
    if (MakeNameUI* ui = makeNameUI.get()) ui->OnInit();
}

// ShowCoin is given no amount, so callers update the profile's money before calling this.
void MainCtrl::ShowMoney() {
    if (MainUI_Test* ui = openScreen(mainUI)) ui->ShowCoin();
}

void MainCtrl::ShowName() {
    if (MainUI_Test* ui = openScreen(mainUI)) ui->ShowName();
}

void MainCtrl::AgeLimit() {
    UICommonFunc::Tips_Text(std::string(ConstStr::limitAgeTips));
}

void MainCtrl::ShowPrivacy() {
    SDKManager::instance().ShowPrivacy();
}

// The list is requested first and the screen opened right after. The reply draws only on an open
// screen, so the rows appear once both have happened.
void MainCtrl::Mail() {
    MailCtrl::Instance().GetMailList();
    MailCtrl::Instance().CreateMailUI();
}

void MainCtrl::StartGame() {
    GetHeroList();
}

void MainCtrl::GetHeroList() {
    GameApi::role(
        [this](bool success, const RoleListReply& reply, const nlohmann::json* data) {
            if (!success) return showMenuRefusal(data);
            engine::Log::info("data =={}", data != nullptr ? data->dump() : std::string());
            if (profile() == nullptr) return;
            // The profile takes the list before the screen is touched, since ShowHero is given no
            // list of its own.
            profile()->SetHeroList(reply.roleList);
            // An open hero screen is reused and only redrawn. The second lookup covers both the
            // reused screen and the one just made, and skips the drawing if creation failed.
            if (openScreen(selectHeroUI) == nullptr) CreateSelectHeroUI();
            if (SelectHeroUI* ui = openScreen(selectHeroUI)) ui->ShowHero();
        },
        showMenuNoReply);
}

void MainCtrl::CreateSelectHeroUI() {
    selectHeroUI = created<SelectHeroUI>("SelectHeroUI");
    if (SelectHeroUI* ui = selectHeroUI.get()) ui->OnInit(*this);
}

// The chosen hero is parked in the profile, where SelectLevelConfirm picks it up. Each
// confirmation creates a level screen and replaces the handle to the previous one.
void MainCtrl::SelectHeroConfirm(int id) {
    engine::Log::info("SelectHeroConfirm{}", id);
    if (profile() != nullptr) profile()->BattleHero = id;
    selectLevelUI = created<SelectLevelUI>("SelectLevelUI");
    if (SelectLevelUI* ui = selectLevelUI.get()) ui->OnInit(*this);
}

// Fills a level screen that is already open and does not create one; if the player has left it,
// only the profile changes.
void MainCtrl::GetMapList() {
    GameApi::map(
        [this](bool success, const MapReply& reply, const nlohmann::json* data) {
            if (!success) return showMenuRefusal(data);
            engine::Log::info("data == {}", data != nullptr ? data->dump() : std::string());
            if (profile() == nullptr) return;
            profile()->SetMapList(reply.mapIds);
            if (SelectLevelUI* ui = openScreen(selectLevelUI)) ui->ShowLevel();
        },
        showMenuNoReply);
}

void MainCtrl::SelectLevelConfirm(int mapId) {
    engine::Log::info("SelectLevelConfirm {}", mapId);
    // Both are needed, so they are tested together before anything is written; on failure the
    // menus stay visible.
    if (profile() == nullptr || gameManager::Instance == nullptr) {
        engine::Log::error("没有战斗控制器, 无法开始战斗");
        return;
    }
    profile()->BattleMapId = mapId;
    // The hero has to be handed over before GameStart, which takes no arguments.
    gameManager::Instance->heroId = profile()->BattleHero;
    gameManager::Instance->GameStart();
    // Hides the menus as a whole through their common root, after the battle has been started.
    if (engine::Entity* root = UIManager::Instance().UIRoot()) root->setActive(false);
}

void MainCtrl::SelectItem() {
    CreateSelectItemUI();
}

void MainCtrl::CreateSelectItemUI() {
    selectItemUI = created<SelectItemUI>("SelectItemUI");
    if (SelectItemUI* ui = selectItemUI.get()) ui->OnInit(*this);
}

// The talents go straight from the reply to the screen. No copy is put in the profile here, so a
// reply without an open screen leaves nothing behind.
void MainCtrl::GetTalentList() {
    GameApi::talent(
        [this](bool success, const TalentListReply& reply, const nlohmann::json* data) {
            if (!success) return showMenuRefusal(data);
            engine::Log::info("data == {}", data != nullptr ? data->dump() : std::string());
            if (SelectItemUI* ui = openScreen(selectItemUI)) ui->ShowTalentList(reply.talentList);
        },
        showMenuNoReply);
}

void MainCtrl::Portrait() {
    GetHeadImageList();
}

void MainCtrl::GetHeadImageList() {
    GameApi::headImage(
        [this](bool success, const HeadImageListReply& reply, const nlohmann::json* data) {
            if (!success) return showMenuRefusal(data);
            if (profile() == nullptr) return;
            profile()->SetHeadList(reply.headImageList);
            // Same reuse as for the hero screen: a portrait screen is made only when none is open,
            // then drawn from the profile.
            if (openScreen(portraitUI) == nullptr) CreatePortraitUI();
            if (SelectPortraitUI* ui = openScreen(portraitUI)) ui->ShowSelectPortrait();
        },
        showMenuNoReply);
}

void MainCtrl::CreatePortraitUI() {
    portraitUI = created<SelectPortraitUI>("SelectPortraitUI");
    if (SelectPortraitUI* ui = portraitUI.get()) ui->OnInit(*this);
}

void MainCtrl::Collection() {
    CreateCollectionUI();
}

void MainCtrl::CreateCollectionUI() {
    collectionUI = created<CollectionUI>("CollectionUI");
    if (CollectionUI* ui = collectionUI.get()) ui->OnInit(*this);
}

// The three id lists are handed directly to the screen and not kept in the profile.
void MainCtrl::GetColList() {
    GameApi::collection(
        [this](bool success, const CollectionReply& reply, const nlohmann::json* data) {
            if (!success) return showMenuRefusal(data);
            engine::Log::info("data == {}", data != nullptr ? data->dump() : std::string());
            if (CollectionUI* ui = openScreen(collectionUI))
                ui->ShowColList(reply.abilityIds, reply.passiveIds, reply.propIds);
        },
        showMenuNoReply);
}

void MainCtrl::Achievement() {
    CreateAchievementUI();
}

void MainCtrl::CreateAchievementUI() {
    achievementUI = created<AchievementUI>("AchievementUI");
    if (AchievementUI* ui = achievementUI.get()) ui->OnInit(*this);
}

void MainCtrl::GetAchList() {
    GameApi::achievement(
        [this](bool success, const AchievementReply& reply, const nlohmann::json* data) {
            if (!success) return showMenuRefusal(data);
            engine::Log::info("data == {}", data != nullptr ? data->dump() : std::string());
            if (profile() == nullptr) return;
            // Kept in the profile even if the screen has closed by now; ShowAchList is called
            // without a list, so this has to come first.
            profile()->SetAchList(reply.achievementIds);
            if (AchievementUI* ui = openScreen(achievementUI)) ui->ShowAchList();
        },
        showMenuNoReply);
}

void MainCtrl::RankList() {
    GetRankList();
}

// No handle is kept for the ranking: each successful reply creates a screen of its own, sets it up
// and fills it within the handler, so nothing has to find it later.
void MainCtrl::GetRankList() {
    GameApi::moneyRankingList(
        [this](bool success, const RankingReply& reply, const nlohmann::json* data) {
            if (!success) return showMenuRefusal(data);
            RankListUI* ui = UIManager::Instance().Create<RankListUI>("RankListUI");
            if (ui == nullptr) return;
            ui->OnInit(*this);
            ui->ShowRankList(reply.moneyRankingList);
        },
        showMenuNoReply);
}

void MainCtrl::Setting() {
    CreateSettingUI();
}

void MainCtrl::CreateSettingUI() {
    if (auto* ui = UIManager::Instance().Create<SettingUI>("SettingUI")) ui->OnInit(*this);
}

void MainCtrl::BuyPortrait(const HeadImageData& curHead) {
    std::string text = "是否花费{0}金币解锁此头像";
    // A price of 200 turns {0} into 200. The placeholder must stay in the text: without it find
    // returns npos and replace throws.
    text.replace(text.find("{0}"), 3, std::to_string(curHead.price));
    // The portrait record is copied into the confirm action, as the answer may come long after the
    // caller's reference has ended. The cancel action is empty, so declining sends nothing.
    UICommonFunc::Tips_Select(
        std::move(text), [this, curHead] { SendBuyPortrait(curHead); }, nullptr);
}

void MainCtrl::SendBuyPortrait(const HeadImageData& curHead) {
    // Taken out so that the handler carries just the number and not a reference to the caller's
    // record.
    const int id = curHead.id;
    GameApi::buyHeadImage(
        id,
        [this, id](bool success, const NoReply&, const nlohmann::json* data) {
            if (!success) return showMenuRefusal(data);
            if (profile() == nullptr) return;
            profile()->SetHeadData(id, true);  // the gold shown waits for a reply that reports it
            if (SelectPortraitUI* ui = openScreen(portraitUI)) ui->ShowSelectPortrait();
        },
        showMenuNoReply);
}

void MainCtrl::UsePortrait(const HeadImageData& curHead) {
    SendUsePortrait(curHead);
}

// The profile is changed only on success, so a refused choice leaves the old portrait in use. Both
// the main screen and the portrait screen show it, and each is redrawn on its own if open.
void MainCtrl::SendUsePortrait(const HeadImageData& curHead) {
    const int id = curHead.id;
    GameApi::useHeadImage(
        id,
        [this, id](bool success, const NoReply&, const nlohmann::json* data) {
            if (!success) return showMenuRefusal(data);
            if (profile() == nullptr) return;
            profile()->SetHeadImageId(id);
            if (MainUI_Test* ui = openScreen(mainUI)) ui->ShowPortrait();
            if (SelectPortraitUI* ui = openScreen(portraitUI)) ui->ShowSelectPortrait();
        },
        showMenuNoReply);
}

// The reply carries the money and the hero's new record, and both are taken from there instead of
// being worked out from a price.
void MainCtrl::SendBuyHero(int id) {
    GameApi::buyRole(
        id,
        [this](bool success, const BuyRoleReply& reply, const nlohmann::json* data) {
            if (!success) return showMenuRefusal(data);
            engine::Log::info("SendBuyHero data == {}", data != nullptr ? data->dump() : std::string());
            if (profile() == nullptr) return;
            profile()->SetMoney(reply.money);
            // Has to follow SetMoney, or the main screen would draw the amount from before the
            // purchase.
            ShowMoney();
            profile()->updateHero(reply.roleData);
            if (SelectHeroUI* ui = openScreen(selectHeroUI)) ui->setUpdateHeroState(reply.roleData);
        },
        showMenuNoReply);
}

// The talent's id and level come from the reply, not from the argument, so the screen shows what
// the server reports.
void MainCtrl::SendBuyTalent(int talentId) {
    GameApi::buyTalent(
        talentId,
        [this](bool success, const BuyTalentReply& reply, const nlohmann::json* data) {
            if (!success) return showMenuRefusal(data);
            engine::Log::info("data == {}", data != nullptr ? data->dump() : std::string());
            if (SelectItemUI* ui = openScreen(selectItemUI)) ui->refreshTalent(reply.talentId, reply.level);
            // The profile is tested here alone, so the talent screen is refreshed even when there
            // is no profile to take the money.
            if (profile() != nullptr) profile()->SetMoney(reply.money);
            ShowMoney();
        },
        showMenuNoReply);
}

// Clears the talents on the screen only after the server has agreed, then takes over the money it
// reports. With the talent screen closed, the money is still updated.
void MainCtrl::SendResetTalent() {
    GameApi::resetTalent(
        [this](bool success, const MoneyReply& reply, const nlohmann::json* data) {
            if (!success) return showMenuRefusal(data);
            engine::Log::info("data == {}", data != nullptr ? data->dump() : std::string());
            if (SelectItemUI* ui = openScreen(selectItemUI)) ui->resetTalent();
            if (profile() != nullptr) profile()->SetMoney(reply.money);
            ShowMoney();
        },
        showMenuNoReply);
}

}  // namespace game
