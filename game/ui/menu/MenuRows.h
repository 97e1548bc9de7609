#pragma once

#include <string>
#include <string_view>

#include "engine/core/Entity.h"
#include "engine/core/EntityRef.h"
#include "engine/ui/Image.h"

namespace game {

// The row at `index` under the list content: the one already there (a redraw reuses rows by
// position) or a new copy of the row template, at scale 1 and shown. nullptr when the template is
// missing.
engine::Entity* menuRowAt(engine::Entity& content, size_t index, std::string_view rowTemplate);

// A screen counts as open until it closes itself (its entity is destroyed at the end of the frame).
template <typename T>
T* openScreen(const engine::Handle<T>& screen) {
    T* s = screen.get();
    return s != nullptr && !s->entity().destroyRequested() ? s : nullptr;
}

// The entity at `path` under `root`, shown or hidden; nothing when there is none.
void showAt(engine::Entity& root, std::string_view path, bool shown);

// Shows the sprite in the image; a sprite that does not exist leaves the picture empty.
void showPicture(engine::Image* image, const std::string& sprite);
void showPictureAt(engine::Entity& root, std::string_view path, const std::string& sprite);

}  // namespace game
