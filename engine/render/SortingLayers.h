#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The named sorting layers of sprites, lowest first. An unknown name is logged once and sorts as
// "Default".
class SortingLayers {
public:
    static void set(std::vector<std::string> names);
    static int index(std::string_view name);
};

}  // namespace engine
