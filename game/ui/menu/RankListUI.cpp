/*
 * Fills a scrolling list with one row per ranking entry and moves it by keys or stick. OnInit has
 * to run first, because it resolves the content entity and the scroll view that the other methods
 * reach through handles. ShowRankList can be called again with a new list: it writes over the rows
 * by position and hides the surplus. Nothing is sorted here, so the place in the vector is the
 * rank.
 */
#include "game/ui/menu/RankListUI.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/app/App.h"
#include "engine/core/Entity.h"
#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "engine/core/Template.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ui/battle/PanelParts.h"
#include "game/ui/menu/MenuRows.h"

namespace game {
namespace {

constexpr engine::Vec3 kOwnName{1.f, 0.85f, 0.3f};
constexpr engine::Vec3 kOtherName{1.f, 1.f, 1.f};

}  // namespace

void RankListUI::OnInit(MainCtrl&) {
    engine::Entity& root = entity();
    // Loaded up front so that a missing row template is logged when the screen opens, even if no
    // entries follow.
    if (engine::Templates::load(rankItemAsset) == nullptr)
        engine::Log::error("排行榜缺少条目模板 {}", rankItemAsset);
    content = entityOf(root, "rankList/Viewport/Content");
    list = partOf<engine::ScrollRect>(root, "rankList/Viewport");
    if (!content.alive()) engine::Log::error("RankListUI 模板缺少部件");
    bindButton(partOf<engine::Button>(root, "mask"), *this, &RankListUI::Close);
}

void RankListUI::ShowRankList(const std::vector<RankItem>& entries) {
    engine::Entity* rows = content.get();
    if (rows == nullptr) return;
    const std::string self = engine::SettingsStore::shared().getString("uid");
    for (size_t i = 0; i < entries.size(); ++i) {
        const RankItem& entry = entries[i];
        const int rank = static_cast<int>(i) + 1;
        engine::Entity* row = menuRowAt(*rows, i, rankItemAsset);
        if (row == nullptr) return;
        row->setName(std::to_string(rank));
        // Ranks past the third share one frame: rank 2 gives rankframe2, rank 17 gives min(17, 4),
        // so rankframe4.
        showPicture(row->getComponent<engine::Image>(),
                    "Sprite2D/RankFrame_Spr/rankframe" + std::to_string(std::min(rank, kPlainFrame)));
        showPictureAt(*row, "headFrame/head",
                      "Sprite2D/PartnerHead_Spr/tx" + std::to_string(entry.headImageId));
        setTextAt(*row, "rankNum", std::to_string(rank));
        setTextAt(*row, "name", entry.nickname);
        setTextAt(*row, "score", std::to_string(entry.money));
        // The colour is written for both cases because a row may have shown the player before.
        // With no stored uid no row is highlighted, even if an entry's id is empty too.
        if (auto* name = partOf<engine::Text>(*row, "name").get())
            name->color = !self.empty() && entry.userId == self ? kOwnName : kOtherName;
    }
    // Rows left from a longer list are hidden, not removed: with 10 rows and 7 entries, rows 7 to
    // 9 go dark.
    for (size_t i = entries.size(); i < rows->childCount(); ++i)
        rows->child(i)->setActive(false);
}

void RankListUI::Close() {
    entity().destroy();
}

void RankListUI::update() {
    engine::App* app = engine::App::current();
    engine::ScrollRect* scroll = list.get();
    if (app == nullptr || scroll == nullptr) return;
    const engine::Input& in = app->input();
    float rows = 0.f;
    if (in.keyTyped(engine::Key::Down)) rows += 1.f;
    if (in.keyTyped(engine::Key::Up)) rows -= 1.f;
    // Menus run with the game paused: the stick scrolls on real time.
    const float tilt = std::fabs(in.leftStick().y) > 0.2f ? -in.leftStick().y : 0.f;
    const float dt = engine::World::current().time.unscaledDeltaTime;
    // A key press moves a fixed distance, so only the stick part is scaled by time: a tilt of 0.5
    // over 0.02 s scrolls 0.5 * 900 * 0.02 = 9 units.
    if (rows != 0.f || tilt != 0.f) scroll->scrollBy({0.f, rows * kKeyStep + tilt * kStickSpeed * dt});
}

}  // namespace game
