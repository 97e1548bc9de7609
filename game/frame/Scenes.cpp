/*
 * Registers the start scene with a builder that reads its JSON file and instantiates the listed
 * root templates in order.
 */
#include "game/frame/Scenes.h"

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Template.h"
#include "engine/core/World.h"

namespace game {
namespace {

void buildScene(const char* file) {
    auto text = engine::Resources::readText(file);
    // No text becomes an empty string, which does not parse. With exceptions off, parse returns a
    // discarded value, so the check below covers both cases.
    auto doc = nlohmann::json::parse(text.value_or(""), nullptr, false);
    if (doc.is_discarded() || !doc.is_object() || !doc.contains("roots") || !doc["roots"].is_array()) {
        engine::Log::error("场景文件缺失或格式错误: {}", file);
        return;
    }
    for (const auto& root : doc["roots"]) {
        if (!root.is_string()) {
            engine::Log::error("场景文件 {}: roots 的每一项应为模板路径", file);
            // One bad entry is skipped and the rest are still built.
            continue;
        }
        engine::Templates::instantiate(root.get<std::string>());
    }
}

}  // namespace

void registerScenes(engine::World& world) {
    world.registerScene(kStartScene, [](engine::World&) { buildScene("Scenes/Start.json"); });
}

}  // namespace game
