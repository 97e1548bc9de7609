/*
 * Passes the device's real-name question on to the service that OnInit() got from the SDK.
 */
#include "game/platform/QelvoRealName.h"

#include "engine/core/Log.h"

namespace game {

QelvoRealName& QelvoRealName::Instance() {
    static QelvoRealName* instance = new QelvoRealName();  // lives for the whole run
    return *instance;
}

void QelvoRealName::OnInit(PublisherSdk& sdk) {
    _realName = sdk.CreateRealNameService();
}

void QelvoRealName::CheckDeviceRealName(std::function<void(bool isAdult, bool isConfirm)> success,
                                        SdkFailure fail) {
    // Without a service the question is dropped: neither callback runs, so a caller must not wait
    // for one.
    if (!_realName) {
        engine::Log::error("实名认证服务尚未创建");
        return;
    }
    _realName->CheckDeviceRealName(std::move(success), std::move(fail));
}

}  // namespace game
