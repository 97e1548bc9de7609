#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/data/DataError.h"
#include "game/data/Record.h"
#include "game/data/Result.h"

namespace game {

namespace detail {
// The text as a JSON array, or why it is not one.
Result<nlohmann::json, DataError> parseArray(std::string_view text, std::string_view fileName);
}  // namespace detail

// A table file's text (a JSON array of objects, one per row) as records in file order. Records with
// derived lists get updateData() right away. The first mistake ends the parse; the error names the
// file, the row, its id when known and the key.
template <typename T>
Result<std::vector<T>, DataError> parseTable(std::string_view text, std::string_view fileName) {
    using Out = Result<std::vector<T>, DataError>;
    auto rows = detail::parseArray(text, fileName);
    if (!rows) return Out::failure(rows.error());

    std::vector<T> records;
    records.reserve(rows.value().size());
    int row = 0;
    for (const auto& object : rows.value()) {
        ++row;
        auto fail = [&](FieldError e) {
            return Out::failure(
                {std::string(fileName), row, rowLabel<T>(object), std::move(e.key), std::move(e.problem)});
        };
        if (!object.is_object()) return fail({"", "应为 JSON 对象"});
        T& record = records.emplace_back();
        if (auto error = readRecord(object, record)) return fail(std::move(*error));
        if constexpr (requires { record.updateData(); }) {
            if (auto error = record.updateData()) return fail(std::move(*error));
        }
    }
    return records;
}

}  // namespace game
