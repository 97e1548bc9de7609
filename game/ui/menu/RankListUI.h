#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/EntityRef.h"
#include "engine/ui/ScrollRect.h"
#include "game/account/ReplyRecords.h"

namespace game {

class MainCtrl;

// The gold ranking in the server's order: rank, frame (gold, silver and bronze for the first three),
// portrait, name and gold; the player's own entry stands out. The rows are no choices: the arrow
// keys and the stick scroll the list, as the wheel and a drag do.
class RankListUI : public engine::Component {
public:
    static constexpr const char* rankItemAsset = "Prefabs/Base/RankListItem";
    static constexpr int kPlainFrame = 4;        // every rank after the third
    static constexpr float kKeyStep = 136.f;     // one row, in canvas units
    static constexpr float kStickSpeed = 900.f;  // canvas units a second at full tilt

    engine::EntityRef content;
    engine::Handle<engine::ScrollRect> list;

    void OnInit(MainCtrl& mainCtrl);
    void ShowRankList(const std::vector<RankItem>& entries);
    void Close();
    void update() override;
};

}  // namespace game
