/*
 * Steps through UTF-8 text one sequence at a time. The decoding, counting and cutting functions
 * share one sequence reader and all treat a malformed byte as one code point, so their counts and
 * cuts agree.
 */
#include "engine/render/Utf8.h"

namespace engine {
namespace {

// Length of the sequence starting at `i`, 0 when malformed.
size_t sequenceAt(std::string_view t, size_t i, char32_t& cp) {
    const auto b = static_cast<unsigned char>(t[i]);
    // The lead byte's high bits give the length; a continuation byte in this position gives 0.
    size_t n = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 0;
    if (n == 0 || i + n > t.size()) return 0;
    // Keeps the lead byte's payload, to which each further byte adds six bits: E4 B8 AD goes 4,
    // 0x138, 0x4E2D.
    cp = n == 1 ? b : n == 2 ? (b & 0x1Fu) : n == 3 ? (b & 0x0Fu) : (b & 0x07u);
    for (size_t k = 1; k < n; ++k) {
        const auto c = static_cast<unsigned char>(t[i + k]);
        if ((c & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (c & 0x3Fu);
    }
    return n;
}

}  // namespace

void decodeUtf8(std::string_view text, std::vector<char32_t>& out) {
    out.clear();
    for (size_t i = 0; i < text.size();) {
        char32_t cp = 0;
        size_t n = sequenceAt(text, i, cp);
        out.push_back(n ? cp : U'\uFFFD');
        // Skipping just one byte after an error guarantees progress and lets a valid sequence
        // right behind it still be read.
        i += n ? n : 1;
    }
}

size_t utf8Length(std::string_view text) {
    size_t count = 0;
    for (size_t i = 0; i < text.size(); ++count) {
        char32_t cp = 0;
        size_t n = sequenceAt(text, i, cp);
        i += n ? n : 1;
    }
    return count;
}

std::string_view utf8Prefix(std::string_view text, size_t maxCodepoints) {
    size_t i = 0;
    for (size_t count = 0; i < text.size() && count < maxCodepoints; ++count) {
        char32_t cp = 0;
        size_t n = sequenceAt(text, i, cp);
        i += n ? n : 1;
    }
    // `i` always rests on a boundary between code points; a limit beyond the text's length returns
    // all of it.
    return text.substr(0, i);
}

std::string_view utf8DropLast(std::string_view text) {
    if (text.empty()) return text;
    // Back to the lead byte of the last sequence; a stray byte on its own counts as one code point,
    // as decodeUtf8 reads it.
    size_t lead = text.size() - 1;
    // Steps back over at most three continuation bytes, the most a sequence can have.
    while (lead > 0 && text.size() - 1 - lead < 3 && (static_cast<unsigned char>(text[lead]) & 0xC0) == 0x80)
        --lead;
    char32_t cp = 0;
    // The sequence must end exactly at the text's end. For 'a' followed by a stray 0x80, the lead
    // is 'a' with length 1, not 2, so only the stray byte is dropped.
    if (sequenceAt(text, lead, cp) == text.size() - lead) return text.substr(0, lead);
    return text.substr(0, text.size() - 1);
}

}  // namespace engine
