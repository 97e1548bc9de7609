#include "engine/ui/Text.h"

#include "engine/core/Log.h"

namespace engine {

void Text::setAlignmentName(const std::string& name) {
    if (name == "Left") {
        alignment = TextAlign::Left;
    } else if (name == "Center") {
        alignment = TextAlign::Center;
    } else if (name == "Right") {
        alignment = TextAlign::Right;
    } else {
        Log::error("文字对齐方式无效: {} (可用 Left, Center, Right)", name);
    }
}

}  // namespace engine
