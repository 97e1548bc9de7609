#pragma once

#include <functional>

#include "game/frame/Singleton.h"

namespace game {

// The purpose of a rewarded video, sent to the server as "adId".
enum class AdvertisementType : int {
    Coin = 1,              // main screen: gold for a video
    ResetTalent = 2,       // talent screen: the reset
    TryRole = 3,           // hero screen: a try of a hero not owned
    TryMap = 4,            // map screen: a try of a map not unlocked
    ResetLevelSelect = 5,  // level-up choice: a re-draw
    LevelUpSelect = 6,     // level-up choice: the fourth choice
    Revive = 7,            // battle screen: the revive
};

// Every rewarded video goes through here: it remembers what the video is for and whom to continue,
// asks the SDK facade for the video, and once the video was watched to the end tells the game server.
// Only the server's confirmation runs the continuation; the facade starts the 30-second cool-down
// after every video, whatever its outcome.
class AdvertisementCtrl : public Singleton<AdvertisementCtrl> {
public:
    using Continuation = std::function<void(AdvertisementType)>;

    AdvertisementType curType = AdvertisementType::Coin;
    Continuation callBack;

    AdvertisementCtrl();

    // Replaces any earlier request: only the last caller is continued.
    void ShowAd(AdvertisementType type, Continuation callBack);
    // The video was watched to the end: report it; on the server's confirmation set the profile's gold
    // and daily video count, then continue the caller. A refusal or a lost request continues nothing.
    void AdComplete();
};

}  // namespace game
