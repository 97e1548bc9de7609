#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>

#include <nlohmann/json.hpp>

#include "game/data/DataError.h"

namespace game {

// A property read by name; monostate when the record has no property of that name.
using FieldValue = std::variant<std::monostate, int, double, std::string>;

// The number in a value (an integer widens); none for text or no value.
std::optional<double> asNumber(const FieldValue& value);
// The text in a value; nullptr for numbers or no value.
const std::string* asText(const FieldValue& value);

// One property of a record: its JSON key and where it lives. Each record lists its properties once,
// in `fields()`, and that list drives both reading from JSON and GetValue.
template <typename T>
struct Field {
    std::string_view name;
    std::variant<int T::*, double T::*, std::string T::*> member;
};

// Names the key after the member, so the two cannot drift apart.
#define RECORD_FIELD(Type, member) (::game::Field<Type>{#member, &Type::member})

// Base of every record type: GetValue by property name, from the record's own field list.
template <typename Derived>
struct Record {
    FieldValue GetValue(std::string_view propertyName) const {
        const auto& self = static_cast<const Derived&>(*this);
        for (const auto& field : Derived::fields()) {
            if (field.name == propertyName) {
                return std::visit([&](auto member) -> FieldValue { return self.*member; }, field.member);
            }
        }
        return {};
    }
};

namespace detail {
// Each returns what is wrong with `json` for a property of that type, or none after storing it.
std::optional<std::string> readJson(const nlohmann::json& json, int& out);
std::optional<std::string> readJson(const nlohmann::json& json, double& out);
std::optional<std::string> readJson(const nlohmann::json& json, std::string& out);
}  // namespace detail

// Fills `record` from one JSON object: a missing key keeps the default, an unknown key is ignored, a
// value of the wrong type (or a non-integral number for an integer) is an error.
template <typename T>
std::optional<FieldError> readRecord(const nlohmann::json& object, T& record) {
    for (const auto& field : T::fields()) {
        auto it = object.find(field.name);
        if (it == object.end()) continue;
        auto problem =
            std::visit([&](auto member) { return detail::readJson(*it, record.*member); }, field.member);
        if (problem) return FieldError{std::string(field.name), std::move(*problem)};
    }
    return std::nullopt;
}

// "id 3" (or "tms 2" for a wave row): a record's first property names it in messages.
template <typename T>
std::string recordLabel(const T& record) {
    const auto& first = T::fields().front();
    auto value = record.GetValue(first.name);
    const int* number = std::get_if<int>(&value);
    return number ? std::string(first.name) + " " + std::to_string(*number) : std::string();
}

// The same label taken from a JSON row, before (or without) reading it; empty when not an integer.
template <typename T>
std::string rowLabel(const nlohmann::json& object) {
    T probe;
    const auto& first = T::fields().front();
    auto it = object.find(first.name);
    if (it == object.end()) return {};
    auto problem =
        std::visit([&](auto member) { return detail::readJson(*it, probe.*member); }, first.member);
    return problem ? std::string() : recordLabel(probe);
}

}  // namespace game
