#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/EntityRef.h"
#include "game/account/ReplyRecords.h"

namespace game {

class MainCtrl;

// The gold ranking in the server's order: rank, frame (gold, silver and bronze for the first three),
// portrait, name and gold; the player's own entry stands out.
class RankListUI : public engine::Component {
public:
    static constexpr const char* rankItemAsset = "Prefabs/Base/RankListItem";
    static constexpr int kPlainFrame = 4;  // every rank after the third

    engine::EntityRef content;

    void OnInit(MainCtrl& mainCtrl);
    void ShowRankList(const std::vector<RankItem>& entries);
    void Close();
};

}  // namespace game
