#pragma once

#include <functional>

#include "game/frame/Singleton.h"

namespace game {

// The purpose of a rewarded video, sent to the server as "adId".
enum class AdvertisementType : int {
    Coin = 1,
    ResetTalent = 2,
    TryRole = 3,
    TryMap = 4,
    ResetLevelSelect = 5,
    LevelUpSelect = 6,
    Revive = 7,
};

// Stand-in until rewarded videos are built: a request is remembered and logged, and no video ever
// completes, so no continuation runs.
class AdvertisementCtrl : public Singleton<AdvertisementCtrl> {
public:
    AdvertisementType curType = AdvertisementType::Coin;
    std::function<void(AdvertisementType)> callBack;

    // Replaces any earlier request.
    void ShowAd(AdvertisementType type, std::function<void(AdvertisementType)> callBack);
};

}  // namespace game
