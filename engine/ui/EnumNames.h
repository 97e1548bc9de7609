#pragma once

#include <cstddef>
#include <string>

#include "engine/core/Log.h"

namespace engine {

template <typename E>
struct EnumName {
    const char* name;
    E value;
};

// How templates spell an enumeration: sets `out` to the value named `name`; an unknown name is
// logged with the choices and leaves `out` as it was.
template <typename E, std::size_t N>
void setFromName(E& out, const std::string& name, const EnumName<E> (&names)[N], const char* what) {
    std::string choices;
    for (const auto& n : names) {
        if (name == n.name) {
            out = n.value;
            return;
        }
        if (!choices.empty()) choices += ", ";
        choices += n.name;
    }
    Log::error("{}无效: {} (可用 {})", what, name, choices);
}

}  // namespace engine
