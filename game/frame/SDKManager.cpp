/*
 * Leads logins and rewarded videos through the publisher SDK, or past it when there is none. Init
 * makes the SDK and starts it, and a successful login goes through LoginFinish to GameEntry with
 * the form to post. Without an SDK, Init calls GameEntry with no form, and Ad starts the cool-down
 * and reports the video itself.
 */
#include "game/frame/SDKManager.h"

#include "engine/core/Log.h"
#include "game/frame/GameEntry.h"

namespace game {
namespace {
SDKManager::Factory& factory() {
    static SDKManager::Factory f;
    return f;
}
}  // namespace

SDKManager& SDKManager::instance() {
    static SDKManager* manager = new SDKManager();  // lives for the whole run
    return *manager;
}

void SDKManager::SetImplementationFactory(Factory f) {
    factory() = std::move(f);
}

void SDKManager::Init() {
    // An unset factory and one that returns null both end on the path without an SDK.
    sdk = factory() ? factory()() : nullptr;
    if (!sdk) {
        engine::Log::info("没有发行商 SDK, 直接登录游戏服务器");
        if (GameEntry::Instance != nullptr) GameEntry::Instance->SDKLoginFinish(nullptr);
        return;
    }
    // Bound before the SDK starts, so a login that ends quickly already finds its callback.
    sdk->BindEvent([this](bool success, const HttpForm& form) { LoginFinish(success, form); });
    sdk->Init([this] {
        engine::Log::info("sdk 初始化成功");
        if (sdk) sdk->Login();
    });
}

void SDKManager::Login() {
    if (sdk) sdk->Login();
}

void SDKManager::LoginFinish(bool success, const HttpForm& form) {
    if (!success) {
        engine::Log::info("sdk 登录失败");
        return;
    }
    engine::Log::info("sdk 登录成功");
    if (GameEntry::Instance != nullptr) GameEntry::Instance->SDKLoginFinish(&form);
}

void SDKManager::Ad() {
    if (sdk) {
        if (showAd) {
            showAd();
        } else {
            engine::Log::warn("发行商广告服务尚未接入");
        }
        return;
    }
    if (GameEntry::Instance != nullptr) GameEntry::Instance->StartAdTimer();
    if (adComplete) adComplete();
}

std::string SDKManager::GetAgeLimitStr() const {
    return sdk ? sdk->ageLimit : std::string();
}

void SDKManager::ShowPrivacy() {
    if (sdk) sdk->ShowPrivacy();
}

}  // namespace game
