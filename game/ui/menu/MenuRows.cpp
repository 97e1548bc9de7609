/*
 * Helpers the list screens share for redrawing in place: rows are reused by position, and pictures
 * are hidden when their file does not exist.
 */
#include "game/ui/menu/MenuRows.h"

#include "engine/core/Resources.h"
#include "engine/core/Template.h"

namespace game {

engine::Entity* menuRowAt(engine::Entity& content, size_t index, std::string_view rowTemplate) {
    engine::Entity* row = content.child(index);
    // With three rows present, index 2 reuses the last and index 3 adds one, so callers should
    // fill indexes upwards from 0.
    if (row == nullptr) row = engine::Templates::instantiate(rowTemplate, &content);
    if (row == nullptr) return nullptr;
    row->setLocalScale({1.f, 1.f});
    row->setActive(true);
    return row;
}

void showAt(engine::Entity& root, std::string_view path, bool shown) {
    if (engine::Entity* e = root.find(path)) e->setActive(shown);
}

void showPicture(engine::Image* image, const std::string& sprite) {
    if (image == nullptr) return;
    const bool exists = engine::Resources::locate(sprite + ".png").has_value();
    image->sprite = exists ? sprite : std::string();
    // Alpha is set both ways because a reused row's image may have been hidden by an earlier
    // missing sprite.
    image->alpha = exists ? 1.f : 0.f;
}

void showPictureAt(engine::Entity& root, std::string_view path, const std::string& sprite) {
    engine::Entity* e = root.find(path);
    showPicture(e != nullptr ? e->getComponent<engine::Image>() : nullptr, sprite);
}

}  // namespace game
