#include "game/ui/battle/OfferChoice.h"

#include "game/tables/DbManager.h"

namespace game {
namespace {

// Passives that keep the hero alive: armour takes its level off every hit (most monsters hit for a
// few points), recovery and vitality make up for what gets through.
constexpr int kArmour = 2;
constexpr int kRecovery = 3;
constexpr int kVitality = 4;
constexpr float kHurt = 0.7f;  // below this share of health the hero wants healing

int worth(const ListItemData& entry, const EvolvedFormOf& evolvedFormOf, float health) {
    switch (entry.type) {
        case 3:
            return 1000;
        case 1:
            return (evolvedFormOf(entry.id) != 0 ? 500 : 300) + entry.lv;
        case 2:
            if (entry.id == kArmour) return 600 + entry.lv;
            if ((entry.id == kRecovery || entry.id == kVitality) && health < kHurt) return 450 + entry.lv;
            return 200 + entry.lv;
        default:
            return 0;
    }
}

}  // namespace

int chooseOffer(std::span<const ListItemData> offer, const EvolvedFormOf& evolvedFormOf, float health) {
    int best = 0;
    int bestWorth = -1;
    for (size_t k = 0; k < offer.size(); ++k) {
        const int w = worth(offer[k], evolvedFormOf, health);
        if (w <= bestWorth) continue;
        bestWorth = w;
        best = static_cast<int>(k);
    }
    return best;
}

int chooseOffer(std::span<const ListItemData> offer, float health) {
    return chooseOffer(
        offer,
        [](int id) {
            const AbilityClass* record = DbManager::Instance().getAbilityDataById(id);
            return record != nullptr ? record->uppen : 0;
        },
        health);
}

}  // namespace game
