/*
 * Turns the battle options of the command line into checked values, then starts and equips that
 * battle. The parsers reject bad text before a battle exists. BattleLauncher is driven by poll: it
 * waits for login and tables, asks for the battle once, and on later polls retries the grants
 * until hero and schedule are ready. writeBattleReport stands apart and only saves a result.
 */
#include "game/battle/BattleCommand.h"

#include <array>
#include <charconv>
#include <fstream>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "game/abilities/AbilityManager.h"
#include "game/abilities/WeaponTable.h"
#include "game/battle/MapLevelManager.h"
#include "game/battle/Player.h"
#include "game/battle/gameManager.h"
#include "game/frame/ConstStr.h"
#include "game/frame/GameEntry.h"
#include "game/frame/UIManager.h"
#include "game/tables/DbManager.h"

namespace game {
namespace {

constexpr int kTopSkillLevel = 4;
// The hero level at which the skill reaches each level (index: skill level; 1 is the start).
constexpr std::array<int, kTopSkillLevel + 1> kHeroLevelForSkill{0, 1, 5, 15, 25};

std::optional<int> positiveId(std::string_view text) {
    int value = 0;
    // from_chars takes no leading space or plus sign and reports overflow through ec. The end
    // check refuses trailing text such as "3x", and the last test refuses "0" and "-3".
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || value <= 0) return std::nullopt;
    return value;
}

// One item of --weapons; the error says what is wrong with it.
Result<WeaponGrant> parseWeaponGrant(std::string_view item, const std::vector<AbilityClass>& weapons) {
    using R = Result<WeaponGrant>;
    const size_t colon = item.find(':');
    // Without a colon the length is npos, so the whole item is read as the id.
    auto id = positiveId(item.substr(0, colon));
    if (!id) return R::failure("\"" + std::string(item) + "\": expected ID or ID:LEVEL");
    WeaponGrant grant{*id, 1};
    if (colon != std::string_view::npos) {
        auto level = positiveId(item.substr(colon + 1));
        if (!level)
            return R::failure("\"" + std::string(item) + "\": the level must be a positive whole number");
        grant.level = *level;
    }
    const AbilityClass* record = nullptr;
    for (const AbilityClass& weapon : weapons) {
        if (weapon.id == grant.id) record = &weapon;
    }
    // The id needs both a data record and a row in the weapon table; an id such as 19, which has
    // no row, is refused even if a record exists.
    if (record == nullptr || weaponEntry(grant.id) == nullptr)
        return R::failure("\"" + std::string(item) + "\": no weapon has the id " + std::to_string(grant.id));
    if (grant.level > record->lvmax) {
        return R::failure("\"" + std::string(item) + "\": weapon " + std::to_string(grant.id) +
                          " has levels 1 to " + std::to_string(record->lvmax));
    }
    return grant;
}

}  // namespace

Result<std::vector<WeaponGrant>> parseWeaponGrants(std::string_view text,
                                                   const std::vector<AbilityClass>& weapons) {
    using R = Result<std::vector<WeaponGrant>>;
    std::vector<WeaponGrant> grants;
    size_t start = 0;
    while (true) {
        const size_t comma = text.find(',', start);
        // For "3:6,21" the first pass takes 3 characters from 0, the second takes the rest from 4.
        // A trailing comma leaves an empty last item, which fails as a missing id.
        const std::string_view item =
            text.substr(start, comma == std::string_view::npos ? comma : comma - start);
        auto grant = parseWeaponGrant(item, weapons);
        if (!grant) return R::failure(grant.error());
        grants.push_back(grant.value());
        if (comma == std::string_view::npos) break;
        start = comma + 1;
    }
    return grants;
}

std::optional<int> parseSkillLevel(std::string_view text) {
    auto level = positiveId(text);
    if (!level || *level > kTopSkillLevel) return std::nullopt;
    return level;
}

std::optional<int> parseStartSecond(std::string_view text) {
    auto second = positiveId(text);
    // The end second itself is refused, so at least one second of battle remains.
    if (!second || *second >= gameManager::kBattleSeconds) return std::nullopt;
    return second;
}

std::optional<BattleRequest> parseBattleRequest(std::string_view text) {
    const size_t colon = text.find(':');
    if (colon == std::string_view::npos) return std::nullopt;
    auto hero = positiveId(text.substr(0, colon));
    // The text after the first colon must be a number as a whole, so "3:1:2" is refused.
    auto map = positiveId(text.substr(colon + 1));
    if (!hero || !map) return std::nullopt;
    return BattleRequest{*hero, *map, {}, 0, 0};
}

BattleLauncher::BattleLauncher(BattleRequest request) : request_(request) {
    // Must run before this run's login stores its token, or that token would be removed and poll
    // would wait on.
    engine::SettingsStore::shared().remove(ConstStr::tokenStr);
}

void BattleLauncher::poll() {
    if (requested_) {
        if (!granted_) grantWeapons();
        return;
    }
    if (gameManager::Instance == nullptr || !GameEntry::PlayerData) return;
    if (!DbManager::Instance().isLoadEnd) return;
    // The constructor cleared the token, so a non-empty one comes from a login made since then.
    if (engine::SettingsStore::shared().getString(ConstStr::tokenStr).empty()) return;  // not logged in yet
    engine::Log::info("SelectLevelConfirm {}", request_.mapId);
    // Hero and map are set before GameStart is called, so they are in place when the battle
    // begins.
    GameEntry::PlayerData->BattleHero = request_.heroId;
    GameEntry::PlayerData->BattleMapId = request_.mapId;
    gameManager::Instance->heroId = GameEntry::PlayerData->BattleHero;
    gameManager::Instance->GameStart();
    if (engine::Entity* menus = UIManager::Instance().UIRoot()) menus->setActive(false);
    requested_ = true;
}

void BattleLauncher::grantWeapons() {
    Player* hero = gameManager::Instance != nullptr ? gameManager::Instance->playerLogic() : nullptr;
    if (hero == nullptr || !hero->isBattleStart) return;
    if (request_.startAt > 0) {
        // Returning here leaves granted_ false, so the next poll tries again. Nothing has been
        // applied yet, which keeps the start second and the weapons from being applied twice.
        if (MapLevelManager::Instance().mapLevelDic.empty()) return;  // the schedule is still loading
        gameManager::Instance->startAt(request_.startAt);
    }
    for (const WeaponGrant& grant : request_.weapons)
        AbilityManager::Instance().grantWeapon(grant.id, grant.level);
    // Level by level, as a battle raises it: each level adds to the one before.
    for (int lv = 2; lv <= request_.skillLevel; ++lv)
        hero->isUpdateSkill(kHeroLevelForSkill[static_cast<size_t>(lv)]);
    granted_ = true;
}

bool writeBattleReport(const std::filesystem::path& path, const nlohmann::ordered_json& report) {
    std::ofstream out(path, std::ios::trunc);
    out << report.dump(2) << '\n';
    // Closing flushes the buffer, so a write that fails only at this point still shows in the
    // check below. A failed open shows there as well.
    out.close();
    if (!out) {
        engine::Log::error("无法写入战斗报告 {}", path.string());
        return false;
    }
    return true;
}

}  // namespace game
