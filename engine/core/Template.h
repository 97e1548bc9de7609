#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Entity.h"

namespace engine {

// A parsed entity tree, checked once and instantiated many times.
//
// JSON form: {"name": "...", "tag": "...", "layer": "...", "active": true, "position": [x, y] or
// [x, y, z], "rotation": degrees, "scale": [x, y], "components": [{"type": "Name", field: value, ...}],
// "children": [ ...same form... ]}. Every key but "name" is optional. An entity may instead copy another
// template's tree, {"template": "Prefabs/Base/rewardPanel", ...}: its other keys then change the copy
// (name, active, position and the like replace; components and children are added).
struct EntityDef {
    struct ComponentDef {
        const ComponentType* type = nullptr;
        std::vector<std::pair<const FieldDesc*, FieldValue>> values;
    };
    std::string name;
    std::string tag = "Untagged";
    int layer = 0;
    bool active = true;
    Vec3 position;
    float rotation = 0.f;
    Vec2 scale{1.f, 1.f};
    std::vector<ComponentDef> components;
    std::vector<EntityDef> children;
};

struct TemplateParseResult {
    std::optional<EntityDef> def;
    std::string error;  // names the source, the entity path and the key when parsing fails
};

TemplateParseResult parseTemplate(std::string_view jsonText, std::string_view sourceName);

// Builds the tree off-scene; World::adopt puts it into the scene and starts its lifecycle.
std::unique_ptr<Entity> buildEntity(const EntityDef& def);

// Templates by asset path ("Prefabs/Base/Logo" is "Prefabs/Base/Logo.json"), loaded and parsed once.
class Templates {
public:
    static const EntityDef* load(std::string_view assetPath);
    // A live copy under `parent` (nullptr: a scene root); nullptr, with the error logged, when the
    // template is missing or broken.
    static Entity* instantiate(std::string_view assetPath, Entity* parent = nullptr);
    static void clearCache();
};

}  // namespace engine
