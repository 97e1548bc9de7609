#include "game/data/TableParse.h"

namespace game::detail {

Result<nlohmann::json, DataError> parseArray(std::string_view text, std::string_view fileName) {
    using Out = Result<nlohmann::json, DataError>;
    auto fail = [&](std::string problem) {
        return Out::failure({std::string(fileName), 0, "", "", std::move(problem)});
    };
    // An unreadable file arrives as empty text; say so rather than quoting the parser.
    if (text.find_first_not_of(" \t\r\n") == std::string_view::npos)
        return fail("内容为空 (文件无法读取或为空)");
    nlohmann::json rows;
    try {
        rows = nlohmann::json::parse(text);
    } catch (const nlohmann::json::exception& e) {  // also a number too large for a double
        return fail(std::string("不是合法的 JSON: ") + e.what());
    }
    if (!rows.is_array()) return fail("应为 JSON 数组");
    return rows;
}

}  // namespace game::detail
