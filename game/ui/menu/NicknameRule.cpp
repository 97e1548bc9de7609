/*
 * Judges a typed nickname locally by decoding its UTF-8 into code points, then measuring its
 * length and looking for a Chinese character in the decoded result.
 */
#include "game/ui/menu/NicknameRule.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace game {
namespace {

// The code points of the text; nothing when it is not well-formed UTF-8.
std::optional<std::vector<char32_t>> codePoints(std::string_view s) {
    std::vector<char32_t> out;
    for (size_t i = 0; i < s.size();) {
        const auto lead = static_cast<uint8_t>(s[i]);
        // Number of bytes that follow the lead byte: 0xE4 >> 4 is 0xE, so E4 B8 AD takes two more
        // and decodes to U+4E2D. A continuation byte in lead position, such as 0x80, matches no
        // case and gives -1.
        const int extra = lead < 0x80           ? 0
                          : (lead >> 5) == 0x6  ? 1
                          : (lead >> 4) == 0xE  ? 2
                          : (lead >> 3) == 0x1E ? 3
                                                : -1;
        if (extra < 0 || (extra > 0 && i + static_cast<size_t>(extra) >= s.size())) return std::nullopt;
        char32_t cp = extra == 0 ? lead : lead & (0x3F >> extra);
        for (int k = 1; k <= extra; ++k) {
            const auto next = static_cast<uint8_t>(s[i + static_cast<size_t>(k)]);
            if ((next & 0xC0) != 0x80) return std::nullopt;
            cp = (cp << 6) | (next & 0x3F);
        }
        out.push_back(cp);
        i += static_cast<size_t>(extra) + 1;
    }
    return out;
}

}  // namespace

NicknameCheck checkNickname(std::string_view utf8) {
    if (utf8.empty()) return NicknameCheck::Empty;
    auto points = codePoints(utf8);
    if (!points) return NicknameCheck::NoChinese;
    int units = 0;
    bool chinese = false;
    for (char32_t cp : *points) {
        // A code point above U+FFFF is a surrogate pair in UTF-16, so four of them count 8 units.
        units += cp > 0xFFFF ? 2 : 1;
        chinese = chinese || (cp >= 0x4E00 && cp <= 0x9FBB);
    }
    // Length is judged before content: seven Latin letters give TooLong, not NoChinese.
    if (units > kNicknameMaxUnits) return NicknameCheck::TooLong;
    return chinese ? NicknameCheck::Send : NicknameCheck::NoChinese;
}

}  // namespace game
