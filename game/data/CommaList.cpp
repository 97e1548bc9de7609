/*
 * Turns comma-separated text into numbers and reports the first piece that does not fit. The
 * public functions choose the number type, parseList cuts the text, and the parsePiece overload
 * for that type judges a piece.
 */
#include "game/data/CommaList.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>

namespace game {
namespace {

bool parsePiece(std::string_view piece, int& out) {
    const char* end = piece.data() + piece.size();
    auto [ptr, ec] = std::from_chars(piece.data(), end, out);
    // from_chars stops quietly at the first foreign character, so "12a" would pass as 12 without
    // the end test. Spaces, a leading plus and values too large for int fail as well.
    return ec == std::errc() && ptr == end && !piece.empty();
}

// A fixed-notation decimal: an optional minus, digits with at most one point, at least one digit.
// Read with strtod (in the "C" locale the program keeps): emscripten's libc++ has no from_chars for
// doubles.
bool parsePiece(std::string_view piece, double& out) {
    size_t i = piece.starts_with('-') ? 1 : 0;
    bool digit = false;
    bool point = false;
    // Checked by hand because strtod alone would also take "1e5", "inf", hex and leading spaces.
    for (; i < piece.size(); ++i) {
        const char c = piece[i];
        if (c >= '0' && c <= '9') {
            digit = true;
        } else if (c == '.' && !point) {
            point = true;
        } else {
            return false;
        }
    }
    // Catches an empty piece, "-" and ".".
    if (!digit) return false;
    // strtod needs a terminating zero, which a view into the list does not have.
    const std::string text(piece);
    char* end = nullptr;
    // strtod does not clear errno on success, so an old ERANGE would reject a good number.
    errno = 0;
    out = std::strtod(text.c_str(), &end);
    return errno != ERANGE && end == text.c_str() + text.size() && std::isfinite(out);
}

template <typename T>
Result<std::vector<T>> parseList(std::string_view text, std::string_view what) {
    if (text.empty()) return Result<std::vector<T>>::failure("为空, 应为逗号分隔的" + std::string(what));
    std::vector<T> items;
    size_t start = 0;
    // "3,5" gives the pieces "3" and "5". The loop ends after the piece with no comma behind it,
    // so "3," still yields an empty last piece and fails, as does "3,,5".
    while (true) {
        size_t comma = text.find(',', start);
        std::string_view piece =
            text.substr(start, comma == std::string_view::npos ? text.npos : comma - start);
        T value{};
        if (!parsePiece(piece, value)) {
            return Result<std::vector<T>>::failure("\"" + std::string(text) + "\" 中的 \"" +
                                                   std::string(piece) + "\" 不是" + std::string(what));
        }
        items.push_back(value);
        if (comma == std::string_view::npos) break;
        start = comma + 1;
    }
    return items;
}

}  // namespace

Result<std::vector<int>> parseIntList(std::string_view text) {
    return parseList<int>(text, "整数");
}

Result<std::vector<double>> parseDecimalList(std::string_view text) {
    return parseList<double>(text, "数字");
}

// Parses the whole text before touching the output, so a failure leaves the list as it was; on
// success the items go behind those already there.
std::optional<FieldError> appendIntList(std::string_view key, const std::string& text, std::vector<int>& out,
                                        EmptyText empty) {
    if (text.empty() && empty == EmptyText::IsEmptyList) return std::nullopt;
    auto items = parseIntList(text);
    if (!items) return FieldError{std::string(key), items.error()};
    out.insert(out.end(), items.value().begin(), items.value().end());
    return std::nullopt;
}

}  // namespace game
