/*
 * Ties a rewarded video to the caller waiting for it. ShowAd stores the purpose and the
 * continuation and starts the video; the SDK's completion hook leads to AdComplete, which reports
 * to the game server, and the reply updates the profile and continues the caller. Only one request
 * is remembered at a time.
 */
#include "game/platform/AdvertisementCtrl.h"

#include "engine/core/Log.h"
#include "game/frame/GameEntry.h"
#include "game/frame/SDKManager.h"
#include "game/net/GameApi.h"

namespace game {

AdvertisementCtrl::AdvertisementCtrl() {
    SDKManager::instance().adComplete = [] { AdvertisementCtrl::Instance().AdComplete(); };
}

void AdvertisementCtrl::ShowAd(AdvertisementType type, Continuation done) {
    // Stored before Ad is called, since the completion hook reads curType.
    curType = type;
    callBack = std::move(done);
    engine::Log::info("ShowAd type == {}", static_cast<int>(type));
    SDKManager::instance().Ad();
}

void AdvertisementCtrl::AdComplete() {
    // Copied, because ShowAd may change curType before the reply arrives.
    const AdvertisementType reported = curType;
    GameApi::advertisement(static_cast<int>(reported),
                           [reported](bool success, const AdvertisementReply& reply, const nlohmann::json*) {
                               if (!success) {
                                   engine::Log::warn("激励视频奖励未确认 adId == {}",
                                                     static_cast<int>(reported));
                                   return;
                               }
                               // Done before the check for a newer request, so the new amounts
                               // reach the profile even if this caller was replaced.
                               if (GameEntry::PlayerData) {
                                   GameEntry::PlayerData->SetMoney(reply.money);
                                   GameEntry::PlayerData->SetAdMoneyNum(reply.getMoneyNum);
                               }
                               AdvertisementCtrl& ads = AdvertisementCtrl::Instance();
                               // The continuation of the request this reply answers; a newer request waits
                               // for its own.
                               if (ads.curType != reported || !ads.callBack) return;
                               // A copy: the continuation may ask for the next video and replace it.
                               Continuation next = ads.callBack;
                               next(reported);
                           });
}

}  // namespace game
