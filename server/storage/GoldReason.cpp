#include "server/storage/Storage.h"

namespace server {

const char* reasonName(GoldReason reason) {
    switch (reason) {
        case GoldReason::Starting:
            return "starting";
        case GoldReason::CarriedOver:
            return "carriedOver";
        case GoldReason::Battle:
            return "battle";
        case GoldReason::Achievement:
            return "achievement";
        case GoldReason::Mail:
            return "mail";
        case GoldReason::Video:
            return "video";
        case GoldReason::HeroPurchase:
            return "heroPurchase";
        case GoldReason::HeadImagePurchase:
            return "headImagePurchase";
        case GoldReason::TalentPurchase:
            return "talentPurchase";
        case GoldReason::TalentRefund:
            return "talentRefund";
    }
    return "unknown";
}

}  // namespace server
