#pragma once

#include <functional>
#include <memory>
#include <string>

#include "game/platform/PublisherSdk.h"

namespace game {

// Holds the publisher SDK's real-name service.
class QelvoRealName {
public:
    static QelvoRealName& Instance();

    std::unique_ptr<RealNameService> _realName;

    // Creates the service; a later call replaces it (a new SDK start).
    void OnInit(PublisherSdk& sdk);
    void CheckDeviceRealName(std::function<void(bool isAdult, bool isConfirm)> success, SdkFailure fail);

private:
    QelvoRealName() = default;
};

}  // namespace game
