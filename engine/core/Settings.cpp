/*
 * Keeps string settings in a map in memory and mirrors them to one JSON file. The constructor
 * loads the file once; after that, reads are answered from the map, and a change goes through
 * setString() or remove(), which rewrite the whole file. Integers are stored as their decimal
 * text. shared() ties one store to the user's data folder.
 */
#include "engine/core/Settings.h"

#include <sys/stat.h>

#include <cstdlib>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/PrivateFile.h"
#include "engine/core/Resources.h"

namespace engine {
namespace {

// dump() throws on invalid UTF-8 under its default error handling, so a trial dump serves as the
// check.
bool isUtf8(std::string_view text) {
    try {
        (void)nlohmann::json(text).dump();
        return true;
    } catch (const nlohmann::json::exception&) {
        return false;
    }
}

}  // namespace

SettingsStore::SettingsStore(std::filesystem::path file) : file_(std::move(file)) {
    load();
}

std::filesystem::path SettingsStore::userDataDir() {
    // A variable that is set but empty counts as unset. With HOME missing too, the path is
    // relative to the working directory.
    if (const char* dir = std::getenv("HORDE_DATA_DIR"); dir != nullptr && *dir != '\0') return dir;
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && *xdg != '\0') {
        return std::filesystem::path(xdg) / "hordesurvival";
    }
    const char* home = std::getenv("HOME");
    return std::filesystem::path(home != nullptr ? home : ".") / ".local" / "share" / "hordesurvival";
}

SettingsStore& SettingsStore::shared() {
    static SettingsStore store(userDataDir() / "settings.json");
    return store;
}

void SettingsStore::load() {
    std::error_code ec;
    if (!std::filesystem::exists(file_, ec)) return;
    // Tighten a file that an older build or a copy left readable by others.
    ::chmod(file_.c_str(), S_IRUSR | S_IWUSR);
    auto text = Resources::readFileText(file_);
    auto doc = nlohmann::json::parse(text.value_or(""), nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        // Keep the damaged file rather than overwrite it with the next save.
        Log::warn("设置文件损坏, 已移到 {}", setAside(file_).string());
        return;
    }
    for (const auto& [key, value] : doc.items()) {
        // Values of other types are skipped, and the next save() leaves them out because it writes
        // values_ alone.
        if (value.is_string()) values_[key] = value.get<std::string>();
    }
}

bool SettingsStore::save() const {
    nlohmann::json doc = nlohmann::json::object();
    for (const auto& [key, value] : values_)
        doc[key] = value;
    const std::string problem = writePrivateFile(file_, doc.dump(2));
    if (!problem.empty()) Log::error("无法保存设置文件 {}", problem);
    return problem.empty();
}

std::string SettingsStore::getString(std::string_view key, std::string_view fallback) const {
    auto it = values_.find(key);
    return it != values_.end() ? it->second : std::string(fallback);
}

int SettingsStore::getInt(std::string_view key, int fallback) const {
    auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    char* end = nullptr;
    long v = std::strtol(it->second.c_str(), &end, 10);
    // The whole text must be a number: "12" gives 12, while "12px" stops strtol at the p and
    // yields the fallback.
    return end != it->second.c_str() && *end == '\0' ? static_cast<int>(v) : fallback;
}

bool SettingsStore::has(std::string_view key) const {
    return values_.find(key) != values_.end();
}

bool SettingsStore::setString(std::string_view key, std::string_view value) {
    // The file is JSON, which holds UTF-8 text only; refuse here rather than fail every later save.
    if (!isUtf8(key) || !isUtf8(value)) {
        Log::error("设置值不是有效的 UTF-8 文本, 未保存");
        return false;
    }
    // The map changes before the file, so after a failed write the new value is still read back in
    // this run.
    values_[std::string(key)] = std::string(value);
    return save();
}

bool SettingsStore::setInt(std::string_view key, int value) {
    return setString(key, std::to_string(value));
}

bool SettingsStore::remove(std::string_view key) {
    auto it = values_.find(key);
    // An absent key is already the wanted result, so nothing is written.
    if (it == values_.end()) return true;
    values_.erase(it);
    return save();
}

}  // namespace engine
