/*
 * Reads and writes the version file's text and decides which names it may list. parseVerFile
 * splits the text into lines and fields, passes each name through unsafeNameReason and sorts the
 * lines into entries and refusals; formatVerFile writes a table back in the form that the parser
 * reads.
 */
#include "game/update/VerFile.h"

#include <charconv>

namespace game::Resource {
namespace {

std::string_view trimmed(std::string_view text) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    return text;
}

// Keeps empty parts and always gives at least one: "a||b" gives "a", "" and "b".
std::vector<std::string_view> split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    for (size_t start = 0;;) {
        const size_t end = text.find(separator, start);
        parts.push_back(
            text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos) return parts;
        start = end + 1;
    }
}

}  // namespace

std::string unsafeNameReason(std::string_view name) {
    if (name.empty()) return "an empty name";
    if (name.front() == '/') return "an absolute path";
    // Read as unsigned char so that the bytes of UTF-8 names, 0x80 and above, do not turn negative
    // and count as control characters.
    for (unsigned char c : name) {
        if (c < 0x20 || c == 0x7F) return "a control character in the name";
        if (c == '\\') return "a backslash in the name";
        if (c == '|') return "a \"|\" in the name";
    }
    // Catches drive letters such as "C:x".
    if (name.size() >= 2 && name[1] == ':') return "an absolute path";
    for (std::string_view part : split(name, '/')) {
        // Also refuses "a//b" and a trailing "/", which both split into an empty part.
        if (part.empty() || part == ".") return "an empty or \".\" part in the name";
        if (part == "..") return "a \"..\" part that leaves the folder";
        if (part.ends_with(kVerFileTempSuffix) || part.ends_with(kDownloadSuffix))
            return "the name of an update's temporary file";
    }
    // Only the name at the top of the folder is meant: "Json/VerFile" passes.
    if (name == kVerFileName) return "the version file's own name";
    return {};
}

ParsedVerFile parseVerFile(std::string_view text) {
    ParsedVerFile parsed;
    for (std::string_view line : split(text, '\n')) {
        const auto parts = split(line, '|');
        if (parts.size() < 3) continue;
        // Only the length is trimmed, which also drops the "\r" of a Windows line end; fields
        // after the third are ignored.
        const std::string_view name = parts[0], md5 = parts[1], lengthText = trimmed(parts[2]);
        if (name.empty() || md5.empty() || lengthText.empty()) continue;
        std::string reason = unsafeNameReason(name);
        int64_t length = 0;
        const auto [end, error] =
            std::from_chars(lengthText.data(), lengthText.data() + lengthText.size(), length);
        // The end must be reached, so "12x" is refused though from_chars reads 12. Too many digits
        // for 64 bits come back as an error, and 2147483648 parses but is over the limit. A bad
        // name keeps its own reason.
        if (reason.empty() && (error != std::errc() || end != lengthText.data() + lengthText.size() ||
                               length < 0 || length > kMaxListedLength)) {
            reason = "a length that is not a whole number from 0 to 2147483647";
        }
        if (!reason.empty()) {
            parsed.refused.push_back({std::string(trimmed(line)), std::move(reason)});
            continue;
        }
        // One entry per name: a later line for the same name replaces the earlier.
        parsed.entries[std::string(name)] = CheckInfo{std::string(md5), length};
    }
    return parsed;
}

// The map is sorted by name, so equal tables give equal text. The last line feed leaves an empty
// line, which the parser skips.
std::string formatVerFile(const VerTable& table) {
    std::string text;
    for (const auto& [name, info] : table) {
        text += name;
        text += '|';
        text += info.md5;
        text += '|';
        text += std::to_string(info.length);
        text += '\n';
    }
    return text;
}

}  // namespace game::Resource
