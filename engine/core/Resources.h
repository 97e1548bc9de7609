#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Maps asset paths ("Json/heroDB.json", "Prefabs/Base/Logo.json") to files: the content tree is
// searched first, then the generated tree. Asset paths are relative and may not climb out of a root.
class Resources {
public:
    static void setRoots(std::vector<std::filesystem::path> roots);
    static const std::vector<std::filesystem::path>& roots();
    // Changes with every setRoots, so that caches of what the roots hold (templates, clips) know when
    // what they keep may name other files.
    static uint64_t rootsRevision();
    static std::optional<std::filesystem::path> locate(std::string_view assetPath);
    static std::optional<std::string> readText(std::string_view assetPath);
    static std::optional<std::vector<uint8_t>> readBytes(std::string_view assetPath);
    // Whole files by path, for callers that already hold one.
    static std::optional<std::string> readFileText(const std::filesystem::path& file);
    static std::optional<std::vector<uint8_t>> readFileBytes(const std::filesystem::path& file);
    static bool isSafeAssetPath(std::string_view assetPath);
};

}  // namespace engine
