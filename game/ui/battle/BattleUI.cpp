/*
 * Connects the battle's calls to the panels under the screen entity. awake() takes references to
 * several panels and wires the revive offer's two buttons; other calls look their panel up by name
 * when they run, and a panel or component that is not found turns the call into a no-op. Revive()
 * stores the offer's two actions and opens its panel, then ShowAd() or CancleBtn() runs one of
 * them and closes it. update() watches the pause keys and opens the pause panel only while
 * canPause() allows it.
 */
#include "game/ui/battle/BattleUI.h"

#include "engine/app/App.h"
#include "engine/core/Entity.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/battle/Player.h"
#include "game/battle/gameManager.h"
#include "game/platform/AdvertisementCtrl.h"
#include "game/ui/battle/battlePauseUI.h"
#include "game/ui/battle/gameOverPanel.h"
#include "game/ui/battle/rewardPanel.h"
#include "game/ui/battle/treasureBoxPanel.h"
#include "game/ui/battle/upPanel.h"

namespace game {

namespace {

// A null entity gives an empty ref, so the result of a failed find() can be passed straight in.
engine::EntityRef refOf(engine::Entity* e) {
    return e ? e->ref() : engine::EntityRef{};
}

engine::Handle<engine::Button> buttonOf(engine::Entity* e) {
    engine::Button* b = e ? e->getComponent<engine::Button>() : nullptr;
    return b ? engine::handleOf(*b) : engine::Handle<engine::Button>{};
}

}  // namespace

// Must run before setLvText(), showGameOverPanel() or Revive() can have an effect, as those use
// the references taken here. The child names must match the screen's template.
void BattleUI::awake() {
    engine::Entity& root = entity();
    upPanel = refOf(root.find("upPanel"));
    rewardPanel = refOf(root.find("rewardPanel"));
    gameOverPanel = refOf(root.find("gameOverPanel"));
    heroSkillPanel = refOf(root.find("heroSkillPanel"));
    engine::Entity* revive = root.find("revivePanel");
    revivePanel = refOf(revive);
    adBtn = buttonOf(revive ? revive->find("ad") : nullptr);
    cancleBtn = buttonOf(revive ? revive->find("cancle") : nullptr);
    // Hidden until Revive() switches it on; the buttons inside are already found by then, so the
    // listeners below still reach them.
    if (revive) revive->setActive(false);
    if (engine::Button* b = adBtn.get()) b->addListener([this] { ShowAd(); });
    if (engine::Button* b = cancleBtn.get()) b->addListener([this] { CancleBtn(); });
}

// Goes through the reference from awake(), unlike currentTopBar(), which searches the children by
// name on each call. Either may return null, so callers test the result.
game::upPanel* BattleUI::topBar() const {
    engine::Entity* bar = upPanel.get();
    return bar ? bar->getComponent<game::upPanel>() : nullptr;
}

void BattleUI::setLvText(float curExp, float maxExp, int Lv) {
    if (game::upPanel* bar = topBar()) bar->setLvText(curExp, maxExp, Lv);
}

void BattleUI::updateDesNumUpPanel() {
    if (game::upPanel* bar = topBar()) bar->destroyEnemyCount();
}

game::upPanel* BattleUI::currentTopBar() const {
    engine::Entity* bar = entity().find("upPanel");
    return bar != nullptr ? bar->getComponent<game::upPanel>() : nullptr;
}

void BattleUI::setGoldText(int curNum) {
    if (game::upPanel* bar = currentTopBar()) bar->setGoldText(curNum);
}

void BattleUI::setSkillText(int curNum) {
    if (game::upPanel* bar = currentTopBar()) bar->setSkillText(curNum);
}

void BattleUI::updateAbilityPanel() {
    if (game::upPanel* bar = currentTopBar()) bar->updateAbilityPanel();
}

// A panel that is missing counts as not shown.
bool BattleUI::isOfferShown() const {
    engine::Entity* panel = entity().find("rewardPanel");
    return panel && panel->activeSelf();
}

void BattleUI::showOffer(const std::vector<ListItemData>& list) {
    engine::Entity* panel = entity().find("rewardPanel");
    if (!panel) {
        engine::Log::error("showOffer: 战斗界面没有 rewardPanel");
        return;
    }
    // Switched on before its entries are laid out, whereas showGameOverPanel() fills its panel
    // first and shows it afterwards.
    panel->setActive(true);
    if (auto* choice = panel->getComponent<game::rewardPanel>()) choice->updateLay(list);
}

void BattleUI::showGameOverPanel() {
    engine::Entity* panel = gameOverPanel.get();
    if (!panel) return;
    if (auto* end = panel->getComponent<game::gameOverPanel>()) end->showDetail();
    panel->setActive(true);
}

// Only passes the call on to updateList(); the panel's active state is not touched here.
void BattleUI::showTreasureBox() {
    engine::Entity* panel = entity().find("treasureBoxPanel");
    if (auto* box = panel ? panel->getComponent<treasureBoxPanel>() : nullptr) box->updateList();
}

void BattleUI::update() {
    engine::App* app = engine::App::current();
    if (app == nullptr) return;
    engine::Input& input = app->input();
    if (!input.keyPressed(engine::Key::Escape) && !input.keyPressed(engine::Key::Pause)) return;
    // When pausing is not possible the keys are left unconsumed, so other readers of the input can
    // still see the press.
    if (!canPause()) return;
    // Both keys are consumed whichever was pressed, so the same press is not acted on again by
    // something that reads input later.
    input.consumeKey(engine::Key::Escape);
    input.consumeKey(engine::Key::Pause);
    showPause();
}

// Needs a game manager with a hero, a battle that has started and is not over, and a running
// clock. With timeScale at 0 the answer is false, which also stops a second pause from opening
// over the first stop.
bool BattleUI::canPause() const {
    const gameManager* gm = gameManager::Instance;
    const Player* hero = gm != nullptr ? gm->playerLogic() : nullptr;
    // A stopped world is held by something else: the start, a choice, a box, the revive offer or the end.
    return hero != nullptr && hero->isBattleStart && !gm->isGameOver &&
           engine::World::current().time.timeScale > 0.f;
}

// Checks canPause() itself because it is public and can be called without going through update().
void BattleUI::showPause() {
    if (!canPause()) return;
    engine::Entity* panel = entity().find("battlePauseUI");
    if (auto* pause = panel ? panel->getComponent<battlePauseUI>() : nullptr) pause->showDetail();
}

// Replaces the actions of an earlier offer. They stay stored after the panel closes, until the
// next call.
void BattleUI::Revive(std::function<void()> onAd, std::function<void()> onCancle) {
    showAd = std::move(onAd);
    cancle = std::move(onCancle);
    if (engine::Entity* panel = revivePanel.get()) panel->setActive(true);
}

void BattleUI::ShowAd() {
    // Blocks further presses while the video is pending; the callback below makes the button
    // usable again for the next offer.
    if (engine::Button* b = adBtn.get()) b->interactable = false;
    // The screen may be gone by the time the video is confirmed.
    AdvertisementCtrl::Instance().ShowAd(AdvertisementType::Revive,
                                         [self = engine::handleOf(*this)](AdvertisementType) {
                                             // The handle yields null once the screen is
                                             // destroyed, and then the action is not run either.
                                             BattleUI* screen = self.get();
                                             if (!screen) return;
                                             // A copy: the action may open a new offer and replace it.
                                             if (auto action = screen->showAd) action();
                                             if (engine::Button* b = screen->adBtn.get())
                                                 b->interactable = true;
                                             if (engine::Entity* panel = screen->revivePanel.get())
                                                 panel->setActive(false);
                                         });
}

// Runs a copy of the action, as ShowAd() does, and hides the panel only after the action has
// returned. An empty action just closes the offer.
void BattleUI::CancleBtn() {
    if (auto action = cancle) action();
    if (engine::Entity* panel = revivePanel.get()) panel->setActive(false);
}

engine::Entity* BattleUI::getPartnerTip() const {
    return entity().find("partnerTipPanel/partnerTip0");
}

}  // namespace game
