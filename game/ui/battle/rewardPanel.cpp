#include "game/ui/battle/rewardPanel.h"

#include "engine/core/Log.h"

namespace game {

void rewardPanel::updateLay(const std::vector<ListItemData>& listData2) {
    listData = listData2;
    for (const ListItemData& item : listData) {
        engine::Log::info("rewardPanel 选项 {}: id {} type {} lv {}", item.pos, item.id, item.type, item.lv);
    }
}

}  // namespace game
