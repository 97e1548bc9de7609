#include "server/economy/Nickname.h"

#include <algorithm>

#include "game/net/ApiRoutes.h"

namespace server {
namespace {

// The code points of UTF-8 text; nothing when it is not valid UTF-8.
std::optional<std::vector<char32_t>> decodeUtf8(const std::string& text) {
    std::vector<char32_t> out;
    for (size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const size_t length = lead < 0x80         ? 1
                              : (lead >> 5) == 6  ? 2
                              : (lead >> 4) == 14 ? 3
                              : (lead >> 3) == 30 ? 4
                                                  : 0;
        if (length == 0 || i + length > text.size()) return std::nullopt;
        char32_t cp = length == 1 ? lead : lead & (0x7F >> length);
        for (size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80) return std::nullopt;
            cp = (cp << 6) | (next & 0x3F);
        }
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
bool isControl(char32_t cp) {
    return cp < 0x20 || (cp >= 0x7F && cp < 0xA0);
}

std::string asciiLower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c); });
    return text;
}

}  // namespace

std::optional<NicknameProblem> checkNickname(const std::string& name, size_t minLength, size_t maxLength,
                                             const std::vector<std::string>& forbiddenWords) {
    namespace err = game::api::err;
    auto points = decodeUtf8(name);
    if (!points || std::any_of(points->begin(), points->end(), isControl)) {
        return NicknameProblem{err::nicknameInvalid, "nickname is not valid text"};
    }
    if (points->size() < minLength || points->size() > maxLength) {
        return NicknameProblem{err::nicknameInvalid, "nickname has the wrong length"};
    }
    if (std::none_of(points->begin(), points->end(), isChinese)) {
        return NicknameProblem{err::nicknameInvalid, "nickname needs a Chinese character"};
    }
    const std::string lowered = asciiLower(name);
    for (const auto& word : forbiddenWords) {
        if (!word.empty() && lowered.find(asciiLower(word)) != std::string::npos) {
            return NicknameProblem{err::nicknameForbidden, "nickname contains a forbidden word"};
        }
    }
    return std::nullopt;
}

}  // namespace server
