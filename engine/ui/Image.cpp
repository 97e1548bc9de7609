#include "engine/ui/Image.h"

#include "engine/core/Log.h"

namespace engine {

void Image::setTypeName(const std::string& name) {
    if (name == "Simple") {
        type = Type::Simple;
    } else if (name == "Sliced") {
        type = Type::Sliced;
    } else if (name == "Filled") {
        type = Type::Filled;
    } else {
        Log::error("图片类型无效: {} (可用 Simple, Sliced, Filled)", name);
    }
}

void Image::setFillMethodName(const std::string& name) {
    if (name == "Horizontal") {
        fillMethod = FillMethod::Horizontal;
    } else if (name == "Vertical") {
        fillMethod = FillMethod::Vertical;
    } else if (name == "Radial360") {
        fillMethod = FillMethod::Radial360;
    } else {
        Log::error("填充方式无效: {} (可用 Horizontal, Vertical, Radial360)", name);
    }
}

}  // namespace engine
