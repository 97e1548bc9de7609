/*
 * Joins the publisher SDK to the game's login. A successful Init() stores the device id, sets the
 * global hooks, creates the real-name and ad services and asks for the real-name state. A
 * confirmed adult, reported either by that check or by the success hook, reaches Finish(), which
 * hands the form to the callback from BindEvent(). The anti-addiction and failure hooks end in a
 * QuitNotice instead.
 */
#include "game/platform/SDKQelvo.h"

#include "engine/core/Log.h"
#include "game/frame/SDKManager.h"
#include "game/net/ApiRoutes.h"
#include "game/platform/QelvoAd.h"
#include "game/platform/QelvoRealName.h"
#include "game/platform/QuitNotice.h"

namespace game {
namespace {

constexpr const char* kAntiAddictionNotice =
    "根据国家防沉迷规定，未成年人仅可在周五、周六、周日和法定节假日的 20 时至 21 时进入游戏。"
    "现在不在可游戏时间内，游戏即将退出。";

std::string realNameFailureNotice(int code, const std::string& message) {
    return "实名认证失败（错误码 " + std::to_string(code) + "）：" + message +
           "。按照国家规定，未通过实名认证无法进入游戏，游戏即将退出。";
}

}  // namespace

SDKQelvo::SDKQelvo(std::unique_ptr<PublisherSdk> publisher) : publisher_(std::move(publisher)) {
    // The lambda captures nothing and looks the ad service up when it is called, so it can be set
    // before Init() has created a video.
    SDKManager::instance().showAd = [] { QelvoAd::Instance().ShowAd(); };
}

void SDKQelvo::Init(std::function<void()> initFinish) {
    publisher_->Init(
        [this, initFinish = std::move(initFinish)](const SdkInitInfo& info) {
            deviceId = info.deviceId;
            // The hooks go in before the check, because a check that finds the adult unconfirmed
            // is answered through them.
            RealNameCallBack();
            QelvoRealName::Instance().OnInit(*publisher_);
            QelvoAd::Instance().OnInit(*publisher_);
            CheckRealName();
            if (initFinish) initFinish();
        },
        [](int code, const std::string& message) {
            // initFinish belongs to a successful start and is not called here.
            engine::Log::error("Init Fail errCode = {}, errMessage = {}", code, message);
        });
}

void SDKQelvo::ShowPrivacy() {
    publisher_->ShowPrivacySettings();
}

void SDKQelvo::BindEvent(LoginFinish finish) {
    loginFinish = std::move(finish);
}

void SDKQelvo::RealNameCallBack() {
    publisher_->SetRealNameHooks(
        [] {
            engine::Log::info("防沉迷: 当前不可游戏");
            QuitNotice::Show(kAntiAddictionNotice);
        },
        [this](bool isAdult, const std::string& /*rewardInfo*/) {
            if (!isAdult) return;
            engine::Log::info("检测实名认证 成功");
            Finish();
        },
        [](int code, const std::string& message) {
            engine::Log::error("实名认证失败 错误码{} 错误信息{}", code, message);
            QuitNotice::Show(realNameFailureNotice(code, message));
        });
}

void SDKQelvo::CheckRealName() {
    QelvoRealName::Instance().CheckDeviceRealName(
        [this](bool isAdult, bool isConfirm) {
            // Otherwise the SDK runs its own real-name flow and answers through the global hooks.
            if (!isAdult || !isConfirm) return;
            engine::Log::info("检测实名认证 成功");
            Finish();
        },
        [](int code, const std::string& message) {
            // Logged only: the quit notice for a failed real-name check comes from the global
            // failure hook.
            engine::Log::error("CheckDeviceRealName Fail errCode = {}, errMessage = {}", code, message);
        });
}

void SDKQelvo::Finish() {
    if (!loginFinish) return;
    HttpForm form;
    form.AddField(std::string(api::key::openId), deviceId);
    form.AddField(std::string(api::key::token), "token");
    loginFinish(true, form);
}

}  // namespace game
