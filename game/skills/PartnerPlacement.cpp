// Where and when the waiting partners appear.
#include <algorithm>

#include "engine/core/Entity.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/skills/Partner.h"
#include "game/skills/PartnerManager.h"

namespace game {

std::vector<Vector2Int> PartnerManager::offsetsFor(int newg) {
    switch (newg) {
        case 2:
            return {{-4, 0}, {-3, 0}, {-2, 0}, {-1, 0}, {4, 0}, {3, 0}, {2, 0}, {1, 0}};
        case 3:
            return {{0, -4}, {0, -3}, {0, -2}, {0, -1}, {0, 4}, {0, 3}, {0, 2}, {0, 1}};
        case 4:
            // Eight copies of the one cell, because candidateCells strikes one entry per waiting
            // partner: with the hero at (0, 0) and five partners waiting there, three entries
            // remain to choose from.
            return std::vector<Vector2Int>(8, Vector2Int{0, 0});
        default:
            return {{0, 1}, {0, -1}, {-1, 0}, {1, 0}, {-1, 1}, {1, 1}, {-1, -1}, {1, -1}};
    }
}

std::vector<Vector2Int> PartnerManager::candidateCells(Vector2Int heroCell) const {
    std::vector<Vector2Int> cells;
    cells.reserve(posList.size());
    for (Vector2Int offset : posList)
        cells.push_back({heroCell.x + offset.x, heroCell.y + offset.y});
    // With the hero at (3, 2), offset (0, 1) gives (3, 3); a partner waiting there strikes it and
    // leaves seven of the eight neighbours. Joined partners hold no cell.
    for (const auto& [id, ref] : partnerDic) {
        const Partner* partner = partnerOf(id);
        if (partner == nullptr || partner->isFollow) continue;
        auto taken = std::find(cells.begin(), cells.end(), partner->firstVec);
        if (taken != cells.end()) cells.erase(taken);
    }
    return cells;
}

void PartnerManager::creatoPartner(int gameTime) {
    // 82 % 80 is 2, so seconds 82, 162 and 242 pass, and the first test keeps out second 2. A
    // second call within the same second would place another partner.
    if (gameTime < kPlacementGap || gameTime % kPlacementGap != kFirstPlacement % kPlacementGap) return;
    if (battle == nullptr) return;
    std::vector<Vector2Int> cells = candidateCells(battle->heroCell());
    Partner* next = nullptr;
    for (const auto& [id, ref] : partnerDic) {
        Partner* partner = partnerOf(id);
        // A joined partner that was sent away is inactive too, so isFollow is needed to tell it
        // from one not yet placed.
        if (partner != nullptr && !partner->entity().activeSelf() && !partner->isFollow) {
            next = partner;
            break;
        }
    }
    if (next == nullptr || cells.empty()) return;
    next->entity().setActive(true);
    const Vector2Int cell =
        cells[static_cast<size_t>(engine::World::current().random.range(0, static_cast<int>(cells.size())))];
    engine::Log::info("curVec === ({}, {})", cell.x, cell.y);
    next->firstVec = cell;
    next->updateVec();
    battle->ringWithGuards(kGuardMonster, kGuardCount, next->entity().position());
}

}  // namespace game
