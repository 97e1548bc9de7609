/*
 * Decides for one asset path whether the copy in the update folder is used. The cheap tests on the
 * path come first, then the local version file is read and the file's length and digest are
 * compared with its entry. Nothing is cached, so each call sees the folder as it is then.
 */
#include "game/update/UpdateOverlay.h"

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "game/update/Md5.h"
#include "game/update/ResourceUpdate.h"
#include "game/update/VerFile.h"

namespace game::Resource {
namespace {

bool isOverlaid(std::string_view assetPath) {
    return assetPath.starts_with("Json/") && assetPath.ends_with(".json");
}

}  // namespace

bool UpdateOverlay::enabled = HORDE_HOT_UPDATE;

std::optional<std::filesystem::path> UpdateOverlay::updatedFile(std::string_view assetPath) {
    if (!enabled || !isOverlaid(assetPath) || !unsafeNameReason(assetPath).empty()) return std::nullopt;
    // Taken from the updater itself, so both work on the same folder.
    const std::filesystem::path folder = ResourceUpdate::Instance().localPath;
    auto list = engine::Resources::readFileText(folder / kVerFileName);
    if (!list) return std::nullopt;
    const VerTable entries = parseVerFile(*list).entries;
    auto entry = entries.find(std::string(assetPath));
    if (entry == entries.end()) return std::nullopt;
    const std::filesystem::path file = folder / std::string(assetPath);
    auto bytes = engine::Resources::readFileText(file);
    if (!bytes || static_cast<int64_t>(bytes->size()) != entry->second.length ||
        md5Hex(*bytes) != entry->second.md5) {
        engine::Log::warn("更新文件校验失败, 使用包内文件 == {}", assetPath);
        return std::nullopt;
    }
    return file;
}

}  // namespace game::Resource
