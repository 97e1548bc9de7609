// The settings file as the disk may hold it after a crash or a hand edit: the store opens on any
// content, reads its keys, and a value set afterwards is what the next start reads.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>

#include "engine/core/Settings.h"
#include "fuzz/FuzzCheck.h"

namespace {

std::filesystem::path scratchFile() {
    static const std::filesystem::path dir = [] {
        auto path =
            std::filesystem::temp_directory_path() / ("horde-fuzz-settings-" + std::to_string(::getpid()));
        std::filesystem::create_directories(path);
        return path;
    }();
    return dir / "settings.json";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::filesystem::path file = scratchFile();
    std::filesystem::remove_all(file.parent_path());
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    {
        engine::SettingsStore store(file);
        (void)store.getString("token");
        (void)store.getInt("uid", -1);
        (void)store.has("nickname");
        FUZZ_CHECK(store.setString("fuzz", "kept"));
        FUZZ_CHECK(store.getString("fuzz") == "kept");
    }
    engine::SettingsStore reopened(file);
    FUZZ_CHECK(reopened.getString("fuzz") == "kept");
    return 0;
}
