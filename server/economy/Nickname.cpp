/*
 * Turns a nickname into the form that is stored, or into a refusal. The raw bytes are decoded and
 * screened first, then normalized; the length, the Chinese character and the forbidden words are
 * judged on the normalized text. decodeUtf8 serves both as the validity check and as the count of
 * characters. ICU failures are thrown rather than returned, as they say nothing about the name.
 */
#include "server/economy/Nickname.h"

#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <optional>
#include <stdexcept>

#include "game/net/ApiRoutes.h"

namespace server {
namespace {

namespace err = game::api::err;
using Out = game::Result<std::string, NicknameProblem>;

// The code points of UTF-8 text; nothing when it is not valid UTF-8 (ICU would replace what is not).
std::optional<std::vector<char32_t>> decodeUtf8(const std::string& text) {
    std::vector<char32_t> out;
    for (size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        // The lead byte's high bits give the sequence length; 0 marks a stray continuation byte or
        // an impossible lead.
        const size_t length = lead < 0x80         ? 1
                              : (lead >> 5) == 6  ? 2
                              : (lead >> 4) == 14 ? 3
                              : (lead >> 3) == 30 ? 4
                                                  : 0;
        if (length == 0 || i + length > text.size()) return std::nullopt;
        // Keeps only the lead's payload bits, then each further byte adds six: E4 B8 AD gives 4,
        // 0x138, then 0x4E2D.
        char32_t cp = length == 1 ? lead : lead & (0x7F >> length);
        for (size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80) return std::nullopt;
            cp = (cp << 6) | (next & 0x3F);
        }
        // Indexed by length: a value that would fit a shorter sequence is refused, such as C0 AF,
        // which decodes to 0x2F, below 0x80.
        static constexpr char32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
        if (cp < smallest[length] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return std::nullopt;
        out.push_back(cp);
        i += length;
    }
    return out;
}

bool isChinese(char32_t cp) {
    return (cp >= 0x4E00 && cp <= 0x9FFF) || (cp >= 0x3400 && cp <= 0x4DBF);
}

// Control (Cc) and format (Cf) characters: invisible, or changing how the rest is shown.
bool isHidden(char32_t cp) {
    const auto type = u_charType(static_cast<UChar32>(cp));
    return type == U_CONTROL_CHAR || type == U_FORMAT_CHAR;
}

std::string normalizedWith(const icu::Normalizer2& (*instance)(UErrorCode&), const std::string& text) {
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2& normalizer = instance(status);
    icu::UnicodeString out;
    if (U_SUCCESS(status)) out = normalizer.normalize(icu::UnicodeString::fromUTF8(text), status);
    if (U_FAILURE(status))
        throw std::runtime_error(std::string("unicode normalization: ") + u_errorName(status));
    std::string utf8;
    return out.toUTF8String(utf8);
}

const icu::Normalizer2& nfkc(UErrorCode& status) {
    return *icu::Normalizer2::getNFKCInstance(status);
}
const icu::Normalizer2& nfkcCasefold(UErrorCode& status) {
    return *icu::Normalizer2::getNFKCCasefoldInstance(status);
}

}  // namespace

Out normalizeNickname(const std::string& name, size_t minLength, size_t maxLength,
                      const std::vector<std::string>& forbiddenWords) {
    // Must look at the raw text: fromUTF8 would replace malformed bytes, and the later check would
    // then see valid text.
    auto given = decodeUtf8(name);
    if (!given || std::any_of(given->begin(), given->end(), isHidden)) {
        return Out::failure({err::nicknameInvalid, "nickname is not valid text"});
    }
    std::string stored = normalizedWith(nfkc, name);
    auto points = decodeUtf8(stored);
    if (!points || std::any_of(points->begin(), points->end(), isHidden)) {
        return Out::failure({err::nicknameInvalid, "nickname is not valid text"});
    }
    // Counts code points, not bytes, bounds included: two characters from the isChinese ranges
    // count as 2 but take 6 bytes.
    if (points->size() < minLength || points->size() > maxLength) {
        return Out::failure({err::nicknameInvalid, "nickname has the wrong length"});
    }
    if (std::none_of(points->begin(), points->end(), isChinese)) {
        return Out::failure({err::nicknameInvalid, "nickname needs a Chinese character"});
    }
    const std::string folded = normalizedWith(nfkcCasefold, stored);
    for (const auto& word : forbiddenWords) {
        // The words are folded like the name, so the list may use any case or width. An empty word
        // is skipped because find would match it in every name.
        if (!word.empty() && folded.find(normalizedWith(nfkcCasefold, word)) != std::string::npos) {
            return Out::failure({err::nicknameForbidden, "nickname contains a forbidden word"});
        }
    }
    return stored;
}

}  // namespace server
