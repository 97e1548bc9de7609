/*
 * Turns JSON text into a checked EntityDef tree, and such a tree into live entities. parseEntity()
 * walks the JSON recursively, and a mistake it finds throws ParseError, which parseTemplate()
 * turns into an error text, so no half-read tree gets out. Templates::load() keeps good results in
 * a cache keyed by asset path; instantiate() builds a fresh entity tree from the cached one and
 * hands it to the current World. Component types and field names are resolved while parsing, so
 * buildEntity() just follows pointers and assigns values.
 */
#include "engine/core/Template.h"

#include <fmt/format.h>

#include <climits>
#include <cstdint>
#include <nlohmann/json.hpp>

#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"

namespace engine {
namespace {

using nlohmann::json;

struct ParseError {
    std::string message;
};

// Passed by value into parseEntity(), so a child extends its own copy of entityPath and its
// siblings start again from the parent's.
struct Context {
    std::string_view source;
    std::string entityPath;
    int nesting = 0;  // templates copied into this one on the way down
    [[noreturn]] void fail(std::string_view what) const {
        // The text is formatted at the throw because source may view a string that is gone once
        // the stack unwinds.
        throw ParseError{fmt::format("{}: 对象 '{}': {}", source, entityPath, what)};
    }
};

float number(const json& v, const Context& ctx, std::string_view key) {
    if (!v.is_number()) ctx.fail(fmt::format("键 '{}' 应为数字", key));
    return v.get<float>();
}

// minSize must be at least 2, since v[0] and v[1] are read without a further check. With two
// numbers, z keeps the default of Vec3.
Vec3 vector(const json& v, const Context& ctx, std::string_view key, size_t minSize) {
    if (!v.is_array() || v.size() < minSize || v.size() > 3)
        ctx.fail(fmt::format("键 '{}' 应为 {} 到 3 个数字的数组", key, minSize));
    Vec3 out;
    out.x = number(v[0], ctx, key);
    out.y = number(v[1], ctx, key);
    if (v.size() == 3) out.z = number(v[2], ctx, key);
    return out;
}

// get<int> would silently wrap a larger number.
bool fitsInt(const json& v) {
    // The parser stores non-negative integers as unsigned and negative ones as signed, so the two
    // are tested apart: 3000000000 fails here against 2147483647. A number written as 1.0 is a
    // float and is refused below.
    if (v.is_number_unsigned()) return v.get<uint64_t>() <= static_cast<uint64_t>(INT_MAX);
    if (!v.is_number_integer()) return false;
    auto i = v.get<int64_t>();
    return i >= INT_MIN && i <= INT_MAX;
}

template <typename T, typename Fn>
std::vector<T> list(const json& v, Fn item) {
    // Callers check for an array first: a loop over a bare number would visit it once, as if it
    // were a one-item list.
    std::vector<T> out;
    for (const auto& e : v)
        out.push_back(item(e));
    return out;
}

FieldValue convert(const json& v, const FieldDesc& field, const Context& ctx) {
    auto wrong = [&] { ctx.fail(fmt::format("字段 '{}' 应为{}", field.name, fieldKindName(field.kind))); };
    switch (field.kind) {
        case FieldKind::Bool:
            if (!v.is_boolean()) wrong();
            return v.get<bool>();
        case FieldKind::Int:
            if (!fitsInt(v)) wrong();
            return v.get<int>();
        case FieldKind::Float:
            if (!v.is_number()) wrong();
            return v.get<float>();
        case FieldKind::String:
            if (!v.is_string()) wrong();
            return v.get<std::string>();
        case FieldKind::Vec2: {
            if (!v.is_array() || v.size() != 2) wrong();
            Vec3 p = vector(v, ctx, field.name, 2);
            return Vec2{p.x, p.y};
        }
        case FieldKind::Vec3:
            return vector(v, ctx, field.name, 2);
        case FieldKind::IntList:
            if (!v.is_array()) wrong();
            return list<int>(v, [&](const json& e) {
                if (!fitsInt(e)) wrong();
                return e.get<int>();
            });
        case FieldKind::FloatList:
            if (!v.is_array()) wrong();
            return list<float>(v, [&](const json& e) {
                if (!e.is_number()) wrong();
                return e.get<float>();
            });
        case FieldKind::StringList:
            if (!v.is_array()) wrong();
            return list<std::string>(v, [&](const json& e) {
                if (!e.is_string()) wrong();
                return e.get<std::string>();
            });
    }
    ctx.fail(fmt::format("字段 '{}' 类型未知", field.name));
}

EntityDef parseEntity(const json& node, Context ctx);

// The tree of another template file, copied where a child names it with "template".
EntityDef copiedTemplate(const json& path, const Context& ctx) {
    constexpr int kMaxNesting = 8;  // deeper than any screen needs: a template that names itself
    if (!path.is_string()) ctx.fail("键 'template' 应为字符串");
    // The entry file has nesting 0 and each copy adds 1, so a chain of eight copies passes and the
    // ninth fails. This ends a cycle that would otherwise recurse without limit.
    if (ctx.nesting >= kMaxNesting) ctx.fail("模板嵌套过深");
    const std::string file = path.get<std::string>() + ".json";
    auto text = Resources::readText(file);
    if (!text) ctx.fail(fmt::format("模板不存在: {}", file));
    json doc = json::parse(*text, nullptr, false);
    if (doc.is_discarded()) ctx.fail(fmt::format("{}: 不是有效的 JSON", file));
    // The path starts empty, so an error inside the copy names this file and a path from its own
    // root. The string file outlives the call, which the view in Context needs.
    return parseEntity(doc, Context{file, {}, ctx.nesting + 1});
}

EntityDef parseEntity(const json& node, Context ctx) {
    if (!node.is_object()) ctx.fail("应为对象");
    const bool copied = node.contains("template");
    // The copy comes before the key loop because the loop overwrites parts of it. json visits
    // object keys in sorted order, so handling "template" there would come after "active" or
    // "position" and wipe them out.
    EntityDef def = copied ? copiedTemplate(node["template"], ctx) : EntityDef{};
    // A copy may leave out its name and keeps the copied one, but a name that is given must be a
    // string.
    if (node.contains("name") && node["name"].is_string()) {
        def.name = node["name"].get<std::string>();
    } else if (!copied || node.contains("name")) {
        ctx.fail("缺少字符串键 'name'");
    }
    // With root "menu" and child "logo" the path becomes "menu/logo". It is set before the loop so
    // that errors below name this entity.
    ctx.entityPath = ctx.entityPath.empty() ? def.name : ctx.entityPath + "/" + def.name;
    for (const auto& [key, value] : node.items()) {
        if (key == "name" || key == "template") continue;
        if (key == "tag") {
            if (!value.is_string()) ctx.fail("键 'tag' 应为字符串");
            def.tag = value.get<std::string>();
        } else if (key == "layer") {
            if (!value.is_string()) ctx.fail("键 'layer' 应为字符串");
            def.layer = Layers::id(value.get<std::string>());
            if (def.layer < 0)
                ctx.fail(value.get<std::string>().empty() ? "键 'layer' 不能为空" : "键 'layer': 层已用完");
        } else if (key == "active") {
            if (!value.is_boolean()) ctx.fail("键 'active' 应为布尔值");
            def.active = value.get<bool>();
        } else if (key == "position") {
            def.position = vector(value, ctx, key, 2);
        } else if (key == "rotation") {
            def.rotation = number(value, ctx, key);
        } else if (key == "scale") {
            // A third number is accepted and dropped: [2, 3, 9] scales by 2 and 3.
            Vec3 s = vector(value, ctx, key, 2);
            def.scale = {s.x, s.y};
        } else if (key == "components") {
            if (!value.is_array()) ctx.fail("键 'components' 应为数组");
            for (const auto& c : value) {
                if (!c.is_object() || !c.contains("type") || !c["type"].is_string())
                    ctx.fail("组件缺少 'type'");
                auto typeName = c["type"].get<std::string>();
                const ComponentType* type = ComponentRegistry::find(typeName);
                if (type == nullptr) ctx.fail(fmt::format("未知组件 '{}'", typeName));
                // Holds just the fields named in the JSON; the others keep what create() gives
                // them.
                EntityDef::ComponentDef cdef{type, {}};
                for (const auto& [fieldName, fieldValue] : c.items()) {
                    if (fieldName == "type") continue;
                    const FieldDesc* field = type->field(fieldName);
                    if (field == nullptr)
                        ctx.fail(fmt::format("组件 '{}' 没有字段 '{}'", typeName, fieldName));
                    cdef.values.emplace_back(field, convert(fieldValue, *field, ctx));
                }
                // Appended even when the copied template has a component of the same type; the two
                // are not merged.
                def.components.push_back(std::move(cdef));
            }
        } else if (key == "children") {
            if (!value.is_array()) ctx.fail("键 'children' 应为数组");
            for (const auto& child : value)
                def.children.push_back(parseEntity(child, ctx));
        } else {
            ctx.fail(fmt::format("未知键 '{}'", key));
        }
    }
    return def;
}

// Parsed templates by asset path, for the roots they were read under: new roots start it afresh.
std::map<std::string, EntityDef, std::less<>>& cache() {
    // Map nodes do not move on insertion, so pointers from load() stay good until the map is
    // cleared, here or by clearCache().
    static std::map<std::string, EntityDef, std::less<>> templates;
    static uint64_t revision = Resources::rootsRevision();
    if (revision != Resources::rootsRevision()) {
        templates.clear();
        revision = Resources::rootsRevision();
    }
    return templates;
}

}  // namespace

TemplateParseResult parseTemplate(std::string_view jsonText, std::string_view sourceName) {
    json doc = json::parse(jsonText, nullptr, false);
    if (doc.is_discarded()) return {std::nullopt, fmt::format("{}: 不是有效的 JSON", sourceName)};
    try {
        return {parseEntity(doc, Context{sourceName, {}}), {}};
    } catch (const ParseError& e) {
        return {std::nullopt, e.message};
    }
}

std::unique_ptr<Entity> buildEntity(const EntityDef& def) {
    auto e = std::make_unique<Entity>(def.name);
    e->setTag(def.tag);
    e->setLayer(def.layer);
    e->setActive(def.active);
    e->setLocalPosition(def.position);
    e->setLocalRotation(def.rotation);
    e->setLocalScale(def.scale);
    for (const auto& cdef : def.components) {
        // Values go in before addComponent(), since the move leaves component null.
        auto component = cdef.type->create();
        for (const auto& [field, value] : cdef.values)
            field->assign(*component, value);
        e->addComponent(std::move(component));
    }
    for (const auto& child : def.children) {
        e->appendChild(buildEntity(child));
    }
    return e;
}

const EntityDef* Templates::load(std::string_view assetPath) {
    if (auto it = cache().find(assetPath); it != cache().end()) return &it->second;
    std::string file = std::string(assetPath) + ".json";
    auto text = Resources::readText(file);
    // Failures are not cached, so a later call reads the file again and logs again.
    if (!text) {
        Log::error("模板不存在: {}", file);
        return nullptr;
    }
    auto parsed = parseTemplate(*text, file);
    if (!parsed.def) {
        Log::error("模板错误: {}", parsed.error);
        return nullptr;
    }
    return &cache().emplace(std::string(assetPath), std::move(*parsed.def)).first->second;
}

Entity* Templates::instantiate(std::string_view assetPath, Entity* parent) {
    const EntityDef* def = load(assetPath);
    // The tree is fully built before adopt() runs entity callbacks, so def is no longer read if
    // one of them clears the cache.
    return def ? World::current().adopt(buildEntity(*def), parent) : nullptr;
}

void Templates::clearCache() {
    cache().clear();
}

}  // namespace engine
