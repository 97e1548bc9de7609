#pragma once

#include <functional>
#include <memory>
#include <string>

#include "game/frame/SDKBase.h"

namespace game {

// The facade through which the game talks to the publisher SDK.
class SDKManager {
public:
    using Factory = std::function<std::unique_ptr<SDKBase>()>;

    static SDKManager& instance();
    // The publisher bridge registers how to make its implementation; builds without one leave it unset.
    static void SetImplementationFactory(Factory factory);

    std::unique_ptr<SDKBase> sdk;

    void Init();
    void Login();
    void LoginFinish(bool success, const HttpForm& form);
    // Shows a rewarded video through the implementation's video service. Without an implementation
    // the video counts as watched at once.
    void Ad();
    std::string GetAgeLimitStr() const;
    void ShowPrivacy();

    // Where a watched video is reported; the rewarded-video controller sets it.
    std::function<void()> adComplete;
    // How the implementation shows a video; the publisher bridge sets it.
    std::function<void()> showAd;

private:
    SDKManager() = default;
};

}  // namespace game
