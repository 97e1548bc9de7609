/*
 * Turns relative asset paths into files by trying the roots in order, and reads whole files into
 * memory. The root list and its revision are process-wide and have no lock; setRoots changes both.
 * readText and readBytes go through locate() and so through the path check, while readFileText and
 * readFileBytes open whatever path they are given.
 */
#include "engine/core/Resources.h"

#include <fstream>
#include <iterator>

namespace engine {
namespace {

std::vector<std::filesystem::path>& rootList() {
    static std::vector<std::filesystem::path> roots;
    return roots;
}

uint64_t& revisionCounter() {
    static uint64_t revision = 0;
    return revision;
}

template <typename Container>
std::optional<Container> readWhole(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    // The extra parentheses keep this from being parsed as a function declaration. An empty file
    // gives an empty container, not nullopt.
    Container data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return std::nullopt;
    return data;
}

}  // namespace

void Resources::setRoots(std::vector<std::filesystem::path> roots) {
    rootList() = std::move(roots);
    ++revisionCounter();
}

uint64_t Resources::rootsRevision() {
    return revisionCounter();
}

const std::vector<std::filesystem::path>& Resources::roots() {
    return rootList();
}

bool Resources::isSafeAssetPath(std::string_view assetPath) {
    // empty() has to come first, since front() on an empty view is undefined. A leading slash is
    // refused because joining a root with an absolute path discards the root.
    if (assetPath.empty() || assetPath.front() == '/' || assetPath.find('\\') != std::string_view::npos)
        return false;
    std::filesystem::path p{std::string(assetPath)};
    for (const auto& part : p) {
        // Whole components are compared, so "a/../b" is refused while "a..b/c" passes.
        if (part == "..") return false;
    }
    return true;
}

std::optional<std::filesystem::path> Resources::locate(std::string_view assetPath) {
    if (!isSafeAssetPath(assetPath)) return std::nullopt;
    for (const auto& root : rootList()) {
        std::filesystem::path candidate = root / std::string(assetPath);
        std::error_code ec;
        // With the error_code overload a missing file reads as false instead of throwing, and the
        // search moves on; the first root that has the file wins.
        if (std::filesystem::is_regular_file(candidate, ec)) return candidate;
    }
    return std::nullopt;
}

std::optional<std::string> Resources::readText(std::string_view assetPath) {
    auto file = locate(assetPath);
    return file ? readFileText(*file) : std::nullopt;
}

std::optional<std::vector<uint8_t>> Resources::readBytes(std::string_view assetPath) {
    auto file = locate(assetPath);
    return file ? readFileBytes(*file) : std::nullopt;
}

std::optional<std::string> Resources::readFileText(const std::filesystem::path& file) {
    return readWhole<std::string>(file);
}

std::optional<std::vector<uint8_t>> Resources::readFileBytes(const std::filesystem::path& file) {
    return readWhole<std::vector<uint8_t>>(file);
}

}  // namespace engine
