/*
 * Keeps the program-wide table that maps a component name to its factory and settable fields.
 * Registration goes through insert, which hands back an entry with no fields for the header's
 * builder to fill; find and ComponentType::field then look names up by an exact, case-sensitive
 * scan and give nullptr on a miss.
 */
#include "engine/core/ComponentRegistry.h"

#include <deque>

namespace engine {
namespace {

std::deque<ComponentType>& types() {
    static std::deque<ComponentType> list;  // stable addresses: parsed templates point into it
    return list;
}

}  // namespace

const char* fieldKindName(FieldKind kind) {
    switch (kind) {
        case FieldKind::Bool: return "布尔值";
        case FieldKind::Int: return "整数";
        case FieldKind::Float: return "数字";
        case FieldKind::String: return "字符串";
        case FieldKind::Vec2: return "二维向量";
        case FieldKind::Vec3: return "三维向量";
        case FieldKind::IntList: return "整数数组";
        case FieldKind::FloatList: return "数字数组";
        case FieldKind::StringList: return "字符串数组";
    }
    return "?";
}

const FieldDesc* ComponentType::field(std::string_view fieldName) const {
    for (const auto& f : fields) {
        if (f.name == fieldName) return &f;
    }
    return nullptr;
}

const ComponentType* ComponentRegistry::find(std::string_view name) {
    for (const auto& t : types()) {
        if (t.name == name) return &t;
    }
    return nullptr;
}

ComponentType& ComponentRegistry::insert(std::string name, std::function<std::unique_ptr<Component>()> create) {
    for (auto& t : types()) {
        if (t.name == name) {  // registering again replaces the fields: registration is idempotent
            t.create = std::move(create);
            // Pointers to this ComponentType stay valid, but FieldDesc pointers that field()
            // returned earlier do not, so look fields up again after a repeated registration.
            t.fields.clear();
            return t;
        }
    }
    types().push_back({std::move(name), std::move(create), {}});
    return types().back();
}

}  // namespace engine
