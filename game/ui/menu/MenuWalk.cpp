/*
 * Plays through the menus by pressing their buttons: talents, record screens, hero, map, a battle,
 * and back to the main screen, with pictures of the menu screens on the way. Each pollInput runs
 * advance once, which either returns to wait or acts and calls go for the next step. go restarts
 * the clock and the frame count, so every step gets its own time limit and its own pause before
 * the picture. The walk ends in Done, or in Failed when a step takes too long.
 */
#include "game/ui/menu/MenuWalk.h"

#include <iterator>

#include "engine/core/Entity.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "game/battle/gameManager.h"
#include "game/frame/GameEntry.h"
#include "game/frame/UIManager.h"
#include "game/ui/battle/BattleAutopilot.h"
#include "game/ui/menu/MainCtrl.h"
#include "game/ui/menu/MainUI_Test.h"
#include "game/ui/menu/MakeNameUI.h"
#include "game/ui/menu/MenuRows.h"
#include "game/ui/menu/SelectHeroUI.h"
#include "game/ui/menu/SelectItemUI.h"
#include "game/ui/menu/SelectLevelUI.h"

namespace game {
namespace {

constexpr int kSettleFrames = 10;

// The screens that only show the player's records, each opened by a main-screen button and
// closed by its background.
struct RecordScreen {
    // Path of the button under the main screen.
    const char* button;
    // Name of the screen's entity under the screen root, by which the walk finds it.
    const char* screen;
    const char* picture;
};
// The array order is the order of the walk: each screen's button is pressed when the one before it
// has been closed.
constexpr RecordScreen kRecordScreens[] = {{"portraitFrame", "SelectPortraitUI", "menu_portraits"},
                                           {"btns/collection", "CollectionUI", "menu_collection"},
                                           {"btns/achievement", "AchievementUI", "menu_achievements"},
                                           {"btns/rankList", "RankListUI", "menu_ranking"},
                                           {"setting", "SettingUI", "menu_settings"},
                                           {"btns/mail", "MailUI", "menu_mail"}};

// The open screen of that name under the screen root, or nullptr.
engine::Entity* openScreenNamed(std::string_view name) {
    engine::Entity* root = UIManager::Instance().UIRoot();
    engine::Entity* e = root != nullptr ? root->find(name) : nullptr;
    return e != nullptr && !e->destroyRequested() ? e : nullptr;
}

bool pressAt(engine::Entity* screen, std::string_view path) {
    engine::Entity* e = screen != nullptr ? screen->find(path) : nullptr;
    // Hidden or disabled buttons are refused, so the walk presses only what a player could press.
    auto* button = e != nullptr && e->activeInHierarchy() ? e->getComponent<engine::Button>() : nullptr;
    if (button == nullptr || !button->interactable) return false;
    button->click();
    return true;
}

// Presses the interactable button at `path` under the screen; false when there is none.
template <typename Screen>
bool press(Screen* screen, std::string_view path) {
    return screen != nullptr && pressAt(&screen->entity(), path);
}

// The logo covers every screen until it closes itself.
bool logoShowing() {
    engine::Entity* root = UIManager::Instance().UIRoot();
    return root != nullptr && root->find("Logo") != nullptr;
}

int profileGold() {
    return GameEntry::PlayerData ? GameEntry::PlayerData->money : 0;
}

}  // namespace

// `shoot` may be empty, which skips the pictures. `idle` must be callable, as the steps call it
// without a test.
MenuWalk::MenuWalk(engine::Input& input, std::function<void(const std::string&)> shoot,
                   std::function<bool()> idle)
    : input_(input), shoot_(std::move(shoot)), idle_(std::move(idle)) {}

void MenuWalk::go(Step next) {
    step_ = next;
    since_ = std::chrono::steady_clock::now();
    settle_ = 0;
}

// The picture is taken at the end of the frame: the next press waits a few frames after it.
bool MenuWalk::photographed(const char* name) {
    // Counts calls since the step began: the 10th takes the picture, the 11th and 12th wait, and
    // from the 13th on the answer is true until go resets the count.
    ++settle_;
    if (settle_ == kSettleFrames && shoot_) shoot_(name);
    return settle_ > kSettleFrames + 2;
}

void MenuWalk::pollInput() {
    if (finished()) return;
    const Step before = step_;
    advance();
    // Going from one record screen to the next keeps the same step, so this test misses it; go has
    // restarted the clock, though, and the limit below counts from there.
    if (step_ != before || finished()) return;
    // A battle takes its own time; every other step waits for a reply or a redraw only.
    if (step_ == Step::Battle) return;
    if (std::chrono::duration<double>(std::chrono::steady_clock::now() - since_).count() > kStepSeconds) {
        engine::Log::error("菜单巡游停在第 {} 步", static_cast<int>(step_));
        step_ = Step::Failed;
    }
}

void MenuWalk::advance() {
    MainCtrl& ctrl = MainCtrl::Instance();
    switch (step_) {
        case Step::Main: {
            MainUI_Test* main = openScreen(ctrl.mainUI);
            if (main == nullptr || !idle_() || logoShowing()) return;
            // The name prompt comes first. Once it is closed the walk returns here and counts its
            // frames anew, so the main picture is taken without the prompt.
            if (openScreen(ctrl.makeNameUI) != nullptr) return go(Step::Name);
            if (!photographed("menu_main")) return;
            press(main, "btns/selecItem");
            return go(Step::Talents);
        }
        case Step::Name: {
            MakeNameUI* name = openScreen(ctrl.makeNameUI);
            if (name == nullptr) return go(Step::Main);
            engine::InputField* field = name->name.get();
            if (field == nullptr || name->sending()) return;
            if (!photographed("menu_name")) return;
            if (!typed_) {
                // The field takes focus before the text is committed, so that the text has
                // somewhere to go. typed_ keeps this to one time, since photographed stays true on
                // later calls.
                field->focus();
                input_.commitText(kName);
                typed_ = true;
                return;
            }
            // Waits until the committed text has reached the field.
            if (field->text.empty()) return;
            field->blur();
            // The step does not change here: later calls wait while the name is being sent, and
            // the closed prompt then leads back to Main. After a refusal the same name is
            // confirmed again until the time limit.
            press(name, "bg/confirm");
            return;
        }
        case Step::Talents: {
            SelectItemUI* talents = openScreen(ctrl.selectItemUI);
            if (talents == nullptr || !idle_() || !photographed("menu_talents")) return;
            // Closes the talents screen and opens the first record screen in the same call;
            // Records then waits for that screen to appear.
            press(talents, "mask");
            if (MainUI_Test* main = openScreen(ctrl.mainUI)) press(main, kRecordScreens[0].button);
            record_ = 0;
            return go(Step::Records);
        }
        case Step::Records: {
            const RecordScreen& shown = kRecordScreens[record_];
            engine::Entity* screen = openScreenNamed(shown.screen);
            if (screen == nullptr || !idle_() || !photographed(shown.picture)) return;
            pressAt(screen, "mask");
            MainUI_Test* main = openScreen(ctrl.mainUI);
            // The index moves on before it is tested: after the last of the six screens it goes
            // from 5 to 6, and the start button is pressed instead of another record button.
            if (++record_ < std::size(kRecordScreens)) {
                press(main, kRecordScreens[record_].button);
                return go(Step::Records);
            }
            press(main, "btns/start");
            return go(Step::Hero);
        }
        case Step::Hero: {
            SelectHeroUI* heroes = openScreen(ctrl.selectHeroUI);
            if (heroes == nullptr || !heroes->curHero || !idle_() || !photographed("menu_heroes")) return;
            // Read before the press, so the closing log line can set it against the gold after the
            // battle.
            goldBefore_ = profileGold();
            // The step changes only if the press landed; otherwise the next call tries again,
            // within the time limit.
            if (press(heroes, "selectHero/use")) go(Step::Map);
            return;
        }
        case Step::Map: {
            SelectLevelUI* maps = openScreen(ctrl.selectLevelUI);
            if (maps == nullptr || !maps->curMap || !idle_() || !photographed("menu_maps")) return;
            if (press(maps, "use")) go(Step::Battle);
            return;
        }
        case Step::Battle: {
            if (!BattleAutopilot::battleOver() || !idle_()) return;
            // Called once per battle, because go leaves this step right after it.
            if (onBattleOver) onBattleOver();
            return go(Step::Leaving);
        }
        case Step::Leaving: {
            gameManager* gm = gameManager::Instance;
            engine::Entity* ui = gm != nullptr ? gm->battleUI.get() : nullptr;
            engine::Entity* panel = ui != nullptr ? ui->find("gameOverPanel") : nullptr;
            if (panel == nullptr) return;
            // The result panel has two pages. While the first is active its next button is
            // pressed, and the restart button of the second is tried only once the first is
            // hidden.
            if (engine::Entity* page1 = panel->find("panel1"); page1 != nullptr && page1->activeSelf()) {
                pressAt(panel, "panel1/nextBtn");
                return;
            }
            if (pressAt(panel, "panel2/restartBtn")) go(Step::Back);
            return;
        }
        case Step::Back: {
            MainUI_Test* main = openScreen(ctrl.mainUI);
            if (main == nullptr || !idle_()) return;
            engine::Text* coin = main->coinText.get();
            // The text must match the profile before any frame is counted, so the picture shows
            // the main screen with its gold already redrawn.
            if (coin == nullptr || coin->text != std::to_string(profileGold()) ||
                !photographed("menu_main_after_battle"))
                return;
            goldAfter_ = profileGold();
            engine::Log::info("菜单巡游结束: 战斗前金币 {}, 回到主界面时金币 {}", goldBefore_, goldAfter_);
            return go(Step::Done);
        }
        case Step::Done:
        case Step::Failed:
            return;
    }
}

}  // namespace game
