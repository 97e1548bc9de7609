/*
 * Stores integer properties by name, with the hit flash routed to its own field in both setter and
 * getter so that the two agree.
 */
#include "engine/render/Sprite.h"

namespace engine {

void Material::SetInt(std::string_view name, int value) {
    if (name == kHitFlash) {
        hitFlash_ = value;
        return;
    }
    if (auto it = ints_.find(name); it != ints_.end()) {
        it->second = value;
    } else {
        ints_.emplace(std::string(name), value);
    }
}

int Material::GetInt(std::string_view name) const {
    if (name == kHitFlash) return hitFlash_;
    auto it = ints_.find(name);
    // A property never set reads as 0.
    return it != ints_.end() ? it->second : 0;
}

}  // namespace engine
