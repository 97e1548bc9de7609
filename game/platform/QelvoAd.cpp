/*
 * Turns one request for a rewarded video into a load that plays itself and ends in a cool-down.
 * ShowAd() asks the publisher's video object to load; its loaded event comes back through
 * LoadADSuccess(), which shows the video. The endings meet in ReleaseAndCoolDown(), and a
 * completed video is then reported to AdvertisementCtrl. OnInit() must run first, since it creates
 * the video object that the other methods use.
 */
#include "game/platform/QelvoAd.h"

#include "engine/core/Log.h"
#include "game/frame/GameEntry.h"
#include "game/platform/AdvertisementCtrl.h"

namespace game {

QelvoAd& QelvoAd::Instance() {
    static QelvoAd* instance = new QelvoAd();  // lives for the whole run
    return *instance;
}

QelvoAd::QelvoAd() : androidAdId(HORDE_AD_PLACEMENT_ANDROID) {}

void QelvoAd::OnInit(PublisherSdk& sdk) {
    // The assignment destroys the previous video object, so after a new SDK start the events are
    // hooked up again on the new one.
    _rewardVideoAd = sdk.CreateRewardVideoAd();
    RewardVideoEvents events;
    events.loaded = [this] { LoadADSuccess(); };
    events.loadError = [this](int code, const std::string& message) { OnLoadError(code, message); };
    events.skipped = [this] { OnSkippedVideo(); };
    events.closed = [this] { OnAdClose(); };
    events.videoError = [this] { OnVideoError(); };
    events.showFail = [this](int code, const std::string& message) { OnShowFail(code, message); };
    events.videoCompleted = [this] { OnVideoComplete(); };
    // Cached, shown, clicked and the reward verification change nothing: the game server decides.
    _rewardVideoAd->SetEvents(std::move(events));
}

void QelvoAd::ShowAd() {
    LoadAd();
}

void QelvoAd::LoadAd() {
    // Before OnInit() there is nothing to load with, so the request ends here with a log line and
    // no cool-down.
    if (!_rewardVideoAd) {
        engine::Log::error("qelvo 激励视频尚未创建");
        return;
    }
    RewardVideoRequest request;
    request.expectedImageSize = expectedImageSize;
    request.iOSAdId = iOSAdId;
    request.androidAdId = androidAdId;
    request.userID = userID;
    request.orientation = orientation;
    request.rewardName = rewardName;
    request.rewardAmount = rewardAmount;
    request.mediaExtraKey = mediaExtraKey;
    request.mediaExtra = mediaExtra;
    request.isPopDownLoadWindow = isPopDownLoadWindow;
    _rewardVideoAd->LoadAd(request);
}

void QelvoAd::ShowAdWithSenseInfo() {
    if (IsReady()) {
        _rewardVideoAd->ShowWithScene(ritScenesType, customRitScenes);
    } else {
        // Not loaded yet: the load brings the video up through LoadADSuccess(), which calls
        // Show(), so the scene values are not used on this path.
        LoadAd();
    }
}

bool QelvoAd::IsReady() const {
    return _rewardVideoAd && _rewardVideoAd->IsReady();
}

void QelvoAd::LoadADSuccess() {
    if (IsReady()) _rewardVideoAd->Show();
}

void QelvoAd::OnLoadError(int code, const std::string& message) {
    engine::Log::error("qelvo 广告加载失败 {}， 错误信息{}", code, message);
}

void QelvoAd::OnSkippedVideo() {
    ReleaseAndCoolDown();
}

void QelvoAd::OnAdClose() {
    ReleaseAndCoolDown();
}

void QelvoAd::OnVideoError() {
    engine::Log::error("qelvo OnVideoError");
    ReleaseAndCoolDown();
}

void QelvoAd::OnShowFail(int code, const std::string& message) {
    engine::Log::error("qelvo 广告播放失败 {}， 错误信息{}", code, message);
    ReleaseAndCoolDown();
}

void QelvoAd::OnVideoComplete() {
    engine::Log::info("qelvo 广告播放完成");
    // Released before the report, so AdComplete() runs with the ad already let go.
    ReleaseAndCoolDown();
    AdvertisementCtrl::Instance().AdComplete();
}

void QelvoAd::ReleaseAndCoolDown() {
    if (_rewardVideoAd) _rewardVideoAd->Release();
    if (GameEntry::Instance != nullptr) GameEntry::Instance->StartAdTimer();
}

}  // namespace game
