/*
 * Keeps one process-wide table of 32 names in which a name's index is its layer id. Lookups scan
 * it from the start, and id() and mask() also write to it, so a new name takes its slot until the
 * program ends. The table has no lock.
 */
#include "engine/core/Layers.h"

#include <array>

namespace engine {
namespace {

std::array<std::string, Layers::kCount>& names() {
    static std::array<std::string, Layers::kCount> table = [] {
        std::array<std::string, Layers::kCount> t{};
        t[0] = "Default";
        t[5] = "UI";
        return t;
    }();
    return table;
}

}  // namespace

int Layers::find(std::string_view name) {
    if (name.empty()) return -1;  // unused slots hold the empty name
    auto& table = names();
    for (int i = 0; i < kCount; ++i) {
        if (table[i] == name) return i;
    }
    return -1;
}

int Layers::id(std::string_view name) {
    int known = find(name);
    if (known >= 0 || name.empty()) return known;
    auto& table = names();
    for (int i = 8; i < kCount; ++i) {  // 1 to 7 stay free for engine use
        if (table[i].empty()) {
            table[i] = std::string(name);
            return i;
        }
    }
    return -1;
}

const std::string& Layers::name(int id) {
    static const std::string none;
    return id >= 0 && id < kCount ? names()[id] : none;
}

unsigned Layers::mask(std::string_view name) {
    // Going through id() means that asking for the mask of a new name registers it. "UI" gives 1u
    // << 5 = 32; an empty name or a full table gives 0.
    int i = id(name);
    return i >= 0 ? 1u << i : 0u;
}

}  // namespace engine
