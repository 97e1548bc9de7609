/*
 * Splits url-encoded text into name and value pairs and stores them in a Fields, decoding each
 * half on its own; what cannot be decoded is kept as written rather than refused.
 */
#include "server/http/FormDecoding.h"

namespace server {
namespace {

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

std::string percentDecode(std::string_view text, bool plusIsBlank) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // "%41" gives 4 * 16 + 1 = 65, 'A', while "%zz" or a "%4" at the end passes through
        // unchanged. Output is not scanned again, so "%2541" becomes "%41".
        if (c == '%' && i + 2 < text.size()) {
            const int high = hexValue(text[i + 1]), low = hexValue(text[i + 2]);
            if (high >= 0 && low >= 0) {
                out += static_cast<char>(high * 16 + low);
                i += 2;
                continue;
            }
        }
        out += plusIsBlank && c == '+' ? ' ' : c;
    }
    return out;
}

void addFormFields(std::string_view text, Fields& fields) {
    while (!text.empty()) {
        const size_t amp = text.find('&');
        const std::string_view pair = text.substr(0, amp);
        text = amp == std::string_view::npos ? std::string_view() : text.substr(amp + 1);
        if (pair.empty()) continue;
        // The first '=' alone splits: "a=b=c" has the value "b=c", and a bare "a" gets an empty
        // one.
        const size_t eq = pair.find('=');
        const std::string_view name = pair.substr(0, eq);
        const std::string_view value =
            eq == std::string_view::npos ? std::string_view() : pair.substr(eq + 1);
        // Decoding after the split keeps an escaped %26 or %3D inside its name or value.
        fields.set(percentDecode(name, true), percentDecode(value, true));
    }
}

}  // namespace server
