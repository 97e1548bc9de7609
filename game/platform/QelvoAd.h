#pragma once

#include <memory>
#include <string>
#include <utility>

#include "game/platform/PublisherSdk.h"

namespace game {

// The publisher's rewarded-video service: loads a video on request and shows it once loaded. Every
// ending releases the video object and starts the 30-second cool-down; only a video watched to the
// end is reported (AdvertisementCtrl::AdComplete). A failed load starts no cool-down.
class QelvoAd {
public:
    static QelvoAd& Instance();

    std::string androidAdId;  // the publisher-issued placement, a build setting
    std::string iOSAdId;
    std::string userID;
    ORIENTATION orientation = ORIENTATION::HORIZONTAL;
    std::pair<int, int> expectedImageSize{1080, 1920};
    std::string rewardName;
    int rewardAmount = 0;
    std::string mediaExtraKey;
    std::string mediaExtra;
    int ritScenesType = 0;
    std::string customRitScenes;
    bool isPopDownLoadWindow = false;
    std::unique_ptr<RewardVideoAd> _rewardVideoAd;

    // Creates the video object and hooks its events; a later call replaces it (a new SDK start).
    void OnInit(PublisherSdk& sdk);
    void ShowAd();
    void LoadAd();
    void ShowAdWithSenseInfo();
    bool IsReady() const;

    void LoadADSuccess();
    void OnLoadError(int code, const std::string& message);
    void OnSkippedVideo();
    void OnAdClose();
    void OnVideoError();
    void OnShowFail(int code, const std::string& message);
    void OnVideoComplete();

private:
    QelvoAd();
    void ReleaseAndCoolDown();
};

}  // namespace game
