#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

using FieldValue = std::variant<bool, int, float, std::string, Vec2, Vec3, std::vector<int>,
                                std::vector<float>, std::vector<std::string>>;

enum class FieldKind { Bool, Int, Float, String, Vec2, Vec3, IntList, FloatList, StringList };

const char* fieldKindName(FieldKind kind);

struct FieldDesc {
    std::string name;
    FieldKind kind;
    std::function<void(Component&, const FieldValue&)> assign;
};

struct ComponentType {
    std::string name;
    std::function<std::unique_ptr<Component>()> create;
    std::vector<FieldDesc> fields;
    const FieldDesc* field(std::string_view fieldName) const;
};

namespace detail {
template <typename M>
constexpr FieldKind kindOf() {
    if constexpr (std::is_same_v<M, bool>)
        return FieldKind::Bool;
    else if constexpr (std::is_same_v<M, int>)
        return FieldKind::Int;
    else if constexpr (std::is_same_v<M, float>)
        return FieldKind::Float;
    else if constexpr (std::is_same_v<M, std::string>)
        return FieldKind::String;
    else if constexpr (std::is_same_v<M, Vec2>)
        return FieldKind::Vec2;
    else if constexpr (std::is_same_v<M, Vec3>)
        return FieldKind::Vec3;
    else if constexpr (std::is_same_v<M, std::vector<int>>)
        return FieldKind::IntList;
    else if constexpr (std::is_same_v<M, std::vector<float>>)
        return FieldKind::FloatList;
    else {
        static_assert(std::is_same_v<M, std::vector<std::string>>, "unsupported template field type");
        return FieldKind::StringList;
    }
}
}  // namespace detail

// Registration of one component type, with the fields a template may set.
template <typename T>
class ComponentTypeBuilder {
public:
    explicit ComponentTypeBuilder(ComponentType& type) : type_(type) {}
    template <typename M>
    ComponentTypeBuilder& field(std::string name, M T::*member) {
        type_.fields.push_back(
            {std::move(name), detail::kindOf<M>(),
             [member](Component& c, const FieldValue& v) { static_cast<T&>(c).*member = std::get<M>(v); }});
        return *this;
    }
    // A field that a template sets through a member function, for values the component converts or
    // checks (an enumeration spelled as text). The setter runs before the component is attached.
    template <typename M>
    ComponentTypeBuilder& property(std::string name, void (T::*setter)(M)) {
        using V = std::remove_cvref_t<M>;
        type_.fields.push_back(
            {std::move(name), detail::kindOf<V>(),
             [setter](Component& c, const FieldValue& v) { (static_cast<T&>(c).*setter)(std::get<V>(v)); }});
        return *this;
    }

private:
    ComponentType& type_;
};

// Components that templates can carry, by name. Registration is explicit (see each layer's
// registerComponents) so that static libraries cannot silently drop it.
class ComponentRegistry {
public:
    template <typename T>
    static ComponentTypeBuilder<T> add(std::string name) {
        ComponentType& type = insert(std::move(name), [] { return std::make_unique<T>(); });
        return ComponentTypeBuilder<T>(type);
    }
    static const ComponentType* find(std::string_view name);

private:
    static ComponentType& insert(std::string name, std::function<std::unique_ptr<Component>()> create);
};

}  // namespace engine
