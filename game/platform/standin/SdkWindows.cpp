#include "game/platform/standin/SdkWindows.h"

#include "engine/core/Entity.h"
#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "engine/core/Template.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "game/platform/standin/RealTimeCalls.h"

namespace game {
namespace {

constexpr const char* kPersonalAdsKey = "sdk_personal_ads";

engine::Entity* openRealNameWindow(std::string title, std::string content) {
    engine::Entity* window = openSdkWindow("RealNameUI");
    if (window == nullptr) return nullptr;
    setWindowText(*window, "bg/title", std::move(title));
    setWindowText(*window, "bg/content", std::move(content));
    return window;
}

void showButton(engine::Entity& window, const char* path, bool shown) {
    if (engine::Entity* part = window.find(path)) part->setActive(shown);
}

// A window with one button shows it in the middle.
void centreButton(engine::Entity& window, const char* path) {
    if (engine::Entity* part = window.find(path)) {
        // Only x changes, so the button keeps its height and depth.
        engine::Vec3 p = part->localPosition();
        p.x = 0.f;
        part->setLocalPosition(p);
    }
}

// Presses close the window first, then act.
void closeThen(engine::Entity& window, const char* path, std::function<void()> action) {
    engine::EntityRef ref = window.ref();
    onWindowPress(window, path, [ref, action = std::move(action)] {
        engine::Entity* e = ref.get();
        // Destruction may be requested before the entity has gone, so this check keeps a second
        // press from running the action twice.
        if (e == nullptr || e->destroyRequested()) return;
        e->destroy();
        if (action) action();
    });
}

std::string personalAdsLabel(bool on) {
    return on ? "个性化广告推荐：已开启" : "个性化广告推荐：已关闭";
}

}  // namespace

engine::Entity* openSdkWindow(std::string_view name) {
    engine::Entity* window = engine::Templates::instantiate("Prefabs/Sdk/" + std::string(name));
    if (window == nullptr) {
        engine::Log::error("SDK 模拟窗口缺失: {}", name);
        return nullptr;
    }
    if (auto* canvas = window->getComponent<engine::Canvas>()) canvas->sortingOrder = kSdkWindowOrder;
    return window;
}

void setWindowText(engine::Entity& window, const char* path, std::string text) {
    engine::Entity* part = window.find(path);
    if (auto* label = part ? part->getComponent<engine::Text>() : nullptr) {
        label->text = std::move(text);
    } else {
        engine::Log::error("SDK 模拟窗口 {} 缺少文字 {}", window.name(), path);
    }
}

void onWindowPress(engine::Entity& window, const char* path, std::function<void()> press) {
    engine::Entity* part = window.find(path);
    auto* button = part ? part->getComponent<engine::Button>() : nullptr;
    if (button == nullptr) {
        engine::Log::error("SDK 模拟窗口 {} 缺少按钮 {}", window.name(), path);
        return;
    }
    // Earlier listeners are dropped, so a press runs this one action, and calling again replaces
    // the action instead of adding to it.
    button->removeAllListeners();
    button->addListener(std::move(press));
}

void showPendingRealName(float seconds, std::function<void()> confirmed) {
    engine::Entity* window =
        openRealNameWindow("实名认证", "您的实名信息正在核验中，请稍候……\n核验通过后将自动进入游戏。");
    if (window == nullptr) return;
    // No buttons: the player can only wait, and the timer closes the window.
    showButton(*window, "bg/confirm", false);
    showButton(*window, "bg/cancel", false);
    afterRealtime(seconds, [ref = window->ref(), confirmed = std::move(confirmed)] {
        if (engine::Entity* e = ref.get()) e->destroy();
        // Runs even if the window has gone already, since the confirmation depends on the time and
        // not on the window.
        confirmed();
    });
}

void showRealNamePassed(float seconds) {
    engine::Entity* window = openRealNameWindow("实名认证", "实名认证通过，祝您游戏愉快！");
    if (window == nullptr) return;
    setWindowText(*window, "bg/confirm/Text", "进入游戏");
    showButton(*window, "bg/cancel", false);
    centreButton(*window, "bg/confirm");
    // The button has no action beyond closing. The timer below closes the window too, if the
    // player has not.
    closeThen(*window, "bg/confirm", nullptr);
    afterRealtime(seconds, [ref = window->ref()] {
        if (engine::Entity* e = ref.get()) e->destroy();
    });
}

void showMinorNotice(int secondsLeft, std::function<void()> acknowledged) {
    std::string content =
        "您已通过实名认证，但您是未成年人。\n根据国家规定，未成年人仅可在周五、周六、周日和法定节假日的\n"
        "20:00 至 21:00 进入游戏。\n";
    // Rounds up to whole minutes, so a last partial minute is not shown as 0: 1 second gives 60 /
    // 60 = 1, 60 give 119 / 60 = 1, and 61 give 120 / 60 = 2.
    content += secondsLeft > 0
                   ? "本次还可游戏 " + std::to_string((secondsLeft + 59) / 60) + " 分钟，到时将自动退出。"
                   : "现在不在可游戏时间内。";
    engine::Entity* window = openRealNameWindow("未成年人游戏时间提醒", std::move(content));
    if (window == nullptr) return;
    setWindowText(*window, "bg/confirm/Text", "我知道了");
    showButton(*window, "bg/cancel", false);
    centreButton(*window, "bg/confirm");
    // The acknowledgement starts the caller's play-time control, so it waits for the press and has
    // no timeout.
    closeThen(*window, "bg/confirm", std::move(acknowledged));
}

void showUnverifiedRealName(std::function<void()> verified, std::function<void()> leave) {
    engine::Entity* window = openRealNameWindow("实名认证",
                                                "根据国家规定，游戏用户需使用有效身份证件进行实名认证。\n您尚"
                                                "未完成实名认证，认证通过后即可进入游戏。");
    if (window == nullptr) return;
    setWindowText(*window, "bg/confirm/Text", "立即认证");
    setWindowText(*window, "bg/cancel/Text", "退出游戏");
    // Whichever button is pressed first closes the window, so just one of the two actions runs.
    closeThen(*window, "bg/confirm", std::move(verified));
    closeThen(*window, "bg/cancel", std::move(leave));
}

void showPrivacySettings() {
    engine::Entity* window = openSdkWindow("PrivacyUI");
    if (window == nullptr) return;
    auto& settings = engine::SettingsStore::shared();
    setWindowText(*window, "bg/ads/Text", personalAdsLabel(settings.getInt(kPersonalAdsKey, 1) != 0));
    engine::EntityRef ref = window->ref();
    onWindowPress(*window, "bg/ads", [ref] {
        auto& store = engine::SettingsStore::shared();
        // Flips the stored value: a missing entry reads as 1, so the first press gives on = false
        // and stores 0.
        const bool on = store.getInt(kPersonalAdsKey, 1) == 0;
        store.setInt(kPersonalAdsKey, on ? 1 : 0);
        if (engine::Entity* e = ref.get()) setWindowText(*e, "bg/ads/Text", personalAdsLabel(on));
    });
    closeThen(*window, "bg/close", nullptr);
}

}  // namespace game
