/*
 * Ties the end of the program to the life of one dialog. Show() pauses the game, opens the dialog
 * and puts QuitOnClose on it, whose onDestroy() quits, so the button and the timer need no quit
 * call of their own. A reference to the dialog is kept to tell whether a notice is up.
 */
#include "game/platform/QuitNotice.h"

#include "engine/app/App.h"
#include "engine/core/Entity.h"
#include "engine/core/EntityRef.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/FocusScope.h"
#include "game/frame/GameEntry.h"
#include "game/frame/TipsUI.h"
#include "game/frame/UICommonFunc.h"

namespace game {
namespace {

engine::EntityRef& shown() {
    static engine::EntityRef ref;
    return ref;
}

void quit() {
    if (GameEntry::Instance != nullptr) {
        GameEntry::Instance->Quit();
    } else if (auto* app = engine::App::current()) {
        app->quit(0);
    }
}

engine::Task<> closeAfterReading(engine::EntityRef dialog) {
    // Real time, because Show() has set the time scale to 0.
    co_await engine::waitRealtime(QuitNotice::kReadSeconds);
    if (engine::Entity* e = dialog.get()) e->destroy();
}

// On the dialog: however it goes, the program ends with it.
class QuitOnClose : public engine::Component {
public:
    void onDestroy() override { quit(); }
};

}  // namespace

void QuitNotice::Show(std::string text) {
    // Logged before the check, so a dropped notice leaves its text in the log too.
    engine::Log::info("退出提示: {}", text);
    if (showing()) return;
    engine::World::current().time.timeScale = 0.f;  // a battle behind it waits
    TipsUI_Confirm* dialog = UICommonFunc::Tips_Confirm(std::move(text), nullptr);
    // With no dialog there is no closing to trigger the quit, so it happens here.
    if (dialog == nullptr) {
        quit();
        return;
    }
    engine::Entity& e = dialog->entity();
    if (auto* canvas = e.getComponent<engine::Canvas>()) canvas->sortingOrder = kSortingOrder;
    // Keys and the gamepad reach its one button too.
    auto& keys = e.addComponent<engine::FocusScope>();
    keys.firstButton = keys.backButton = "bg/confirm";
    e.addComponent<QuitOnClose>().startSequence(closeAfterReading(e.ref()));
    shown() = e.ref();
}

bool QuitNotice::showing() {
    return shown().alive();
}

}  // namespace game
