#include "engine/render/SortingLayers.h"

#include <algorithm>
#include <set>

#include "engine/core/Log.h"

namespace engine {
namespace {
std::vector<std::string>& names() {
    static std::vector<std::string> list{"Background", "Ground", "Default", "Monster",
                                         "Hero",       "Effect", "Top"};
    return list;
}
}  // namespace

void SortingLayers::set(std::vector<std::string> list) {
    if (std::find(list.begin(), list.end(), "Default") == list.end()) list.insert(list.begin(), "Default");
    names() = std::move(list);
}

int SortingLayers::index(std::string_view name) {
    const auto& list = names();
    for (size_t i = 0; i < list.size(); ++i) {
        if (list[i] == name) return static_cast<int>(i);
    }
    static std::set<std::string, std::less<>> reported;
    // Looked up first: an unknown layer is asked for every frame, and a new key string allocates.
    if (reported.find(name) == reported.end()) {
        reported.emplace(name);
        Log::warn("未知的排序层 {}, 按 Default 处理", name);
    }
    return index("Default");
}

}  // namespace engine
