#pragma once

#include <memory>
#include <string>

#include "game/platform/PublisherSdk.h"
#include "game/platform/standin/StandInConfig.h"

namespace game {

// The stand-in's rewarded video: a full-screen countdown ("Prefabs/Sdk/RewardVideoUI") that the
// player watches to the end, skips or closes. A configured skip, close or video error happens by
// itself after autoSeconds; a video to be watched does so too when nobody watches (videoAuto).
class DesktopRewardVideo : public RewardVideoAd {
public:
    explicit DesktopRewardVideo(StandInConfig config);
    ~DesktopRewardVideo() override;

    void SetEvents(RewardVideoEvents events) override;
    void LoadAd(const RewardVideoRequest& request) override;
    bool IsReady() const override;
    void Show() override;
    void ShowWithScene(int ritScenesType, const std::string& customRitScenes) override;
    void Release() override;

    struct Video;

private:
    std::shared_ptr<Video> video_;
};

}  // namespace game
