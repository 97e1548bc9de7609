#pragma once

#include <string>
#include <string_view>

namespace engine {

// Named layers, 0 to 31. Names are given ids on first use; "Default" is 0 and "UI" is 5.
class Layers {
public:
    static constexpr int kCount = 32;
    // The id of the named layer, registering the name when it is new; -1 when all 32 are taken.
    static int id(std::string_view name);
    // The id of an already known layer, or -1.
    static int find(std::string_view name);
    static const std::string& name(int id);
    static unsigned mask(std::string_view name);
};

}  // namespace engine
