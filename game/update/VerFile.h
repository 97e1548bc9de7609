#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace game::Resource {

// One entry of a version file ("VerFile"): a file's MD5 digest as written and its length in bytes.
struct CheckInfo {
    std::string md5;
    int64_t length = 0;

    bool operator==(const CheckInfo&) const = default;
};

// A version file's entries by file name (a path relative to the update folder, "/" between folders).
using VerTable = std::map<std::string, CheckInfo>;

inline constexpr std::string_view kVerFileName = "VerFile";
// The suffixes of the files an update writes before renaming them: never names of the folder.
inline constexpr std::string_view kVerFileTempSuffix = ".temp";
inline constexpr std::string_view kDownloadSuffix = ".download";

// A line the reader refused, and why.
struct RefusedEntry {
    std::string line;
    std::string reason;
};

// What a version file's text gives: its entries, and the lines refused as hostile (a name that could
// leave the folder or overwrite the update's own files, a length no file of the folder can have).
// Lines without a name, a digest and a length are skipped silently, as blank lines are.
struct ParsedVerFile {
    VerTable entries;
    std::vector<RefusedEntry> refused;
};
ParsedVerFile parseVerFile(std::string_view text);

// The text of a version file: "name|md5|length" and a line feed per entry, in the table's order.
std::string formatVerFile(const VerTable& table);

// Why `name` may not be a file of an update folder, or "" when it may: it must be relative, below the
// folder (no "..", ".", empty or absolute parts), free of control characters, backslashes and "|",
// and neither the version file nor one of the update's temporary names.
std::string unsafeNameReason(std::string_view name);

// The largest length a version file may list: the range of a 32-bit signed integer.
inline constexpr int64_t kMaxListedLength = 2147483647;

}  // namespace game::Resource
