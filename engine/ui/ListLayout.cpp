/*
 * Turns a direction's template spelling into its enum value through a name table passed to
 * setFromName().
 */
#include "engine/ui/ListLayout.h"

#include "engine/ui/EnumNames.h"

namespace engine {

void ListLayout::setDirectionName(const std::string& name) {
    static const EnumName<Direction> kNames[] = {
        {"Vertical", Direction::Vertical}, {"Horizontal", Direction::Horizontal}, {"Grid", Direction::Grid}};
    setFromName(direction, name, kNames, "列表方向");
}

}  // namespace engine
