#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <string_view>

namespace engine {

// Key-value settings that survive restarts: one file in the user's private data folder, rewritten
// atomically (temporary file, then rename) with owner-only permissions. Values are never logged:
// some are credentials (the login "token").
class SettingsStore {
public:
    explicit SettingsStore(std::filesystem::path file);

    // The store of this program, in userDataDir().
    static SettingsStore& shared();
    // $HORDE_DATA_DIR, else $XDG_DATA_HOME/hordesurvival, else ~/.local/share/hordesurvival.
    static std::filesystem::path userDataDir();

    // A missing key reads as the empty text (or `fallback`).
    std::string getString(std::string_view key, std::string_view fallback = {}) const;
    int getInt(std::string_view key, int fallback = 0) const;
    bool has(std::string_view key) const;
    // Returns false, with the reason logged, when the file could not be written.
    bool setString(std::string_view key, std::string_view value);
    bool setInt(std::string_view key, int value);
    bool remove(std::string_view key);
    const std::filesystem::path& file() const { return file_; }

private:
    void load();
    bool save() const;

    std::filesystem::path file_;
    std::map<std::string, std::string, std::less<>> values_;
};

}  // namespace engine
