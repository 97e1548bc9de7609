#pragma once

#include <functional>
#include <string>

#include "game/net/HttpForm.h"

namespace game {

// The publisher SDK as the game sees it. The publisher's implementation fills it in; a build without
// one uses the facade's no-SDK paths.
class SDKBase {
public:
    using LoginFinish = std::function<void(bool success, const HttpForm& form)>;

    virtual ~SDKBase() = default;
    std::string SDKToken;
    std::string SDKUid;
    std::string SDKmacKey;
    std::string ageLimit;

    virtual void Init(std::function<void()> initFinish) = 0;
    virtual void Login() = 0;
    virtual void Logout() = 0;
    virtual void RealName() = 0;
    virtual void ShowPrivacy() = 0;
    // Keeps the callback to run when a login ends; the form goes to the game server's login route.
    virtual void BindEvent(LoginFinish loginFinish) { (void)loginFinish; }
};

}  // namespace game
