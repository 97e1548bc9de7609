#pragma once

#include <functional>
#include <memory>
#include <string>

#include "game/frame/SDKBase.h"
#include "game/platform/PublisherSdk.h"

namespace game {

// The publisher SDK bridge: starts the SDK, runs its real-name check and, for a confirmed adult,
// hands over the game-server login form ("open_id" the device id, "token" the fixed "token").
class SDKQelvo : public SDKBase {
public:
    explicit SDKQelvo(std::unique_ptr<PublisherSdk> publisher);

    LoginFinish loginFinish;
    std::string deviceId;  // reported by a successful initialisation; never logged

    void Init(std::function<void()> initFinish) override;
    // The login is driven by the real-name results; these three do nothing.
    void Login() override {}
    void Logout() override {}
    void RealName() override {}
    void ShowPrivacy() override;
    void BindEvent(LoginFinish finish) override;

    // Sets the SDK's three global real-name hooks.
    void RealNameCallBack();
    // Asks for the device's real-name state.
    void CheckRealName();
    // Delivers the login form to the bound callback; nothing before BindEvent.
    void Finish();

    PublisherSdk& publisher() { return *publisher_; }

private:
    std::unique_ptr<PublisherSdk> publisher_;
};

}  // namespace game
