#include "game/battle/BattleCommand.h"

#include <charconv>
#include <fstream>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "game/battle/gameManager.h"
#include "game/frame/ConstStr.h"
#include "game/frame/GameEntry.h"
#include "game/frame/UIManager.h"
#include "game/tables/DbManager.h"

namespace game {
namespace {

std::optional<int> positiveId(std::string_view text) {
    int value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || value <= 0) return std::nullopt;
    return value;
}

}  // namespace

std::optional<BattleRequest> parseBattleRequest(std::string_view text) {
    const size_t colon = text.find(':');
    if (colon == std::string_view::npos) return std::nullopt;
    auto hero = positiveId(text.substr(0, colon));
    auto map = positiveId(text.substr(colon + 1));
    if (!hero || !map) return std::nullopt;
    return BattleRequest{*hero, *map};
}

BattleLauncher::BattleLauncher(BattleRequest request) : request_(request) {
    engine::SettingsStore::shared().remove(ConstStr::tokenStr);
}

void BattleLauncher::poll() {
    if (requested_ || gameManager::Instance == nullptr || !GameEntry::PlayerData) return;
    if (!DbManager::Instance().isLoadEnd) return;
    if (engine::SettingsStore::shared().getString(ConstStr::tokenStr).empty()) return;  // not logged in yet
    engine::Log::info("SelectLevelConfirm {}", request_.mapId);
    GameEntry::PlayerData->BattleHero = request_.heroId;
    GameEntry::PlayerData->BattleMapId = request_.mapId;
    gameManager::Instance->heroId = GameEntry::PlayerData->BattleHero;
    gameManager::Instance->GameStart();
    if (engine::Entity* menus = UIManager::Instance().UIRoot()) menus->setActive(false);
    requested_ = true;
}

bool writeBattleReport(const std::filesystem::path& path, const nlohmann::ordered_json& report) {
    std::ofstream out(path, std::ios::trunc);
    out << report.dump(2) << '\n';
    out.close();
    if (!out) {
        engine::Log::error("无法写入战斗报告 {}", path.string());
        return false;
    }
    return true;
}

}  // namespace game
