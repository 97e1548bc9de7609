#pragma once

#include <memory>
#include <string>

#include "game/platform/PublisherSdk.h"
#include "game/platform/standin/StandInConfig.h"

namespace engine {
class SettingsStore;
}

namespace game {

// Stands in for the publisher's SDK on the desktop: answers on real time through the main loop, with
// the outcomes its configuration names, and draws the SDK's windows in-game.
class DesktopSdk : public PublisherSdk {
public:
    explicit DesktopSdk(StandInConfig config);
    ~DesktopSdk() override;

    void Init(std::function<void(const SdkInitInfo&)> success, SdkFailure fail) override;
    void SetRealNameHooks(std::function<void()> antiAddiction,
                          std::function<void(bool isAdult, const std::string& rewardInfo)> success,
                          SdkFailure fail) override;
    std::unique_ptr<RealNameService> CreateRealNameService() override;
    void ShowPrivacySettings() override;
    std::unique_ptr<RewardVideoAd> CreateRewardVideoAd() override;

    struct State;

private:
    std::shared_ptr<State> state_;  // the services hold it weakly: answers after the SDK went are dropped
};

// The device's id: random on the first run, then kept in the settings store (owner-only, never
// logged). A kept id that is not 32 hexadecimal digits is replaced.
std::string deviceIdFrom(engine::SettingsStore& settings);

// Makes the SDK facade start the bridge over the stand-in; `nullopt` goes back to the no-SDK paths.
void useDesktopSdk(std::optional<StandInConfig> config);

}  // namespace game
