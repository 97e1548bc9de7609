#include "game/platform/AdvertisementCtrl.h"

#include "engine/core/Log.h"

namespace game {

void AdvertisementCtrl::ShowAd(AdvertisementType type, std::function<void(AdvertisementType)> done) {
    curType = type;
    callBack = std::move(done);
    engine::Log::info("ShowAd type == {}: 激励视频尚未接入", static_cast<int>(type));
}

}  // namespace game
