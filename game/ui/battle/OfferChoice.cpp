#include "game/ui/battle/OfferChoice.h"

#include "game/tables/DbManager.h"

namespace game {
namespace {

int worth(const ListItemData& entry, const EvolvedFormOf& evolvedFormOf) {
    switch (entry.type) {
        case 3:
            return 1000;
        case 1:
            return (evolvedFormOf(entry.id) != 0 ? 500 : 300) + entry.lv;
        case 2:
            return 200 + entry.lv;
        default:
            return 0;
    }
}

}  // namespace

int chooseOffer(std::span<const ListItemData> offer, const EvolvedFormOf& evolvedFormOf) {
    int best = 0;
    int bestWorth = -1;
    for (size_t k = 0; k < offer.size(); ++k) {
        const int w = worth(offer[k], evolvedFormOf);
        if (w <= bestWorth) continue;
        bestWorth = w;
        best = static_cast<int>(k);
    }
    return best;
}

int chooseOffer(std::span<const ListItemData> offer) {
    return chooseOffer(offer, [](int id) {
        const AbilityClass* record = DbManager::Instance().getAbilityDataById(id);
        return record != nullptr ? record->uppen : 0;
    });
}

}  // namespace game
