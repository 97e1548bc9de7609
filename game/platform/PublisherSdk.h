#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>

namespace game {

// The publisher's platform SDK as the bridge uses it, by role. Every call answers asynchronously, on
// the main thread. The desktop build stands in for it (platform/standin).

using SdkFailure = std::function<void(int code, const std::string& message)>;

struct SdkInitInfo {
    std::string deviceId;
};

// The SDK's real-name service.
class RealNameService {
public:
    virtual ~RealNameService() = default;
    virtual void CheckDeviceRealName(std::function<void(bool isAdult, bool isConfirm)> success,
                                     SdkFailure fail) = 0;
};

enum class ORIENTATION : int { VERTICAL = 1, HORIZONTAL = 2 };

// What a rewarded-video load asks for.
struct RewardVideoRequest {
    std::pair<int, int> expectedImageSize{1080, 1920};
    std::string iOSAdId;
    std::string androidAdId;
    std::string userID;
    ORIENTATION orientation = ORIENTATION::HORIZONTAL;
    std::string rewardName;
    int rewardAmount = 0;
    std::string mediaExtraKey;
    std::string mediaExtra;
    bool isPopDownLoadWindow = false;
};

// The events of a rewarded-video object; an unset one is not reported.
struct RewardVideoEvents {
    std::function<void()> loaded;
    std::function<void()> cached;
    SdkFailure loadError;
    std::function<void()> shown;
    std::function<void()> clicked;
    std::function<void(bool verified, float amount, const std::string& name)> rewardVerified;
    std::function<void()> skipped;
    std::function<void()> closed;
    std::function<void()> videoError;
    SdkFailure showFail;
    std::function<void()> videoCompleted;
};

// The SDK's rewarded-video object: loads one ad at a time and shows it once; released after every
// ending, it loads again on the next request.
class RewardVideoAd {
public:
    virtual ~RewardVideoAd() = default;
    virtual void SetEvents(RewardVideoEvents events) = 0;
    virtual void LoadAd(const RewardVideoRequest& request) = 0;
    virtual bool IsReady() const = 0;
    virtual void Show() = 0;
    virtual void ShowWithScene(int ritScenesType, const std::string& customRitScenes) = 0;
    // Drops the loaded or playing ad.
    virtual void Release() = 0;
};

class PublisherSdk {
public:
    virtual ~PublisherSdk() = default;
    // Core initialisation: success with the device's information, or failure.
    virtual void Init(std::function<void(const SdkInitInfo&)> success, SdkFailure fail) = 0;
    // The three global real-name hooks, called whenever the SDK's own real-name flow or its play-time
    // control decides.
    virtual void SetRealNameHooks(std::function<void()> antiAddiction,
                                  std::function<void(bool isAdult, const std::string& rewardInfo)> success,
                                  SdkFailure fail) = 0;
    virtual std::unique_ptr<RealNameService> CreateRealNameService() = 0;
    virtual void ShowPrivacySettings() = 0;
    virtual std::unique_ptr<RewardVideoAd> CreateRewardVideoAd() = 0;
};

}  // namespace game
