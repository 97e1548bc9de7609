/*
 * Builds the list of a folder's files with digest and length, and stores it inside that same
 * folder. writeFolderVersion calls listFolder first and writes nothing if any file is refused.
 * Because the result lands in the folder being listed, the update's own files must be left out, or
 * the list would change with each run.
 */
#include "tools/verfile/FolderVersion.h"

#include <fstream>
#include <iterator>

#include "game/update/Md5.h"

namespace verfile {
namespace {

namespace fs = std::filesystem;
using game::Resource::kDownloadSuffix;
using game::Resource::kVerFileName;
using game::Resource::kVerFileTempSuffix;

// The version file is matched by its whole relative path, so one in a subfolder is still listed,
// while the two suffixes match at any depth.
bool isUpdateOwnFile(const std::string& name) {
    return name == kVerFileName || name.ends_with(kVerFileTempSuffix) || name.ends_with(kDownloadSuffix);
}

}  // namespace

game::Result<game::Resource::VerTable> listFolder(const fs::path& folder) {
    using Out = game::Result<game::Resource::VerTable>;
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) return Out::failure(folder.string() + " is not a folder");
    game::Resource::VerTable table;
    // A failed step sets ec and ends the loop; the check after it keeps a partial listing from
    // passing as complete.
    for (auto it = fs::recursive_directory_iterator(folder, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        if (!it->is_regular_file(ec)) continue;
        const std::string name = fs::relative(it->path(), folder, ec).generic_string();
        if (isUpdateOwnFile(name)) continue;
        if (std::string why = game::Resource::unsafeNameReason(name); !why.empty())
            return Out::failure(name + ": " + why);
        std::ifstream in(it->path(), std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (in.bad()) return Out::failure(name + ": cannot be read");
        if (static_cast<int64_t>(bytes.size()) > game::Resource::kMaxListedLength)
            return Out::failure(name + ": longer than a version file can list");
        table[name] = {game::Resource::md5Hex(bytes), static_cast<int64_t>(bytes.size())};
    }
    if (ec) return Out::failure(folder.string() + ": " + ec.message());
    return table;
}

game::Result<size_t> writeFolderVersion(const fs::path& folder) {
    auto table = listFolder(folder);
    if (!table) return game::Result<size_t>::failure(table.error());
    const fs::path target = folder / std::string(kVerFileName);
    fs::path temp = target;
    temp += std::string(kVerFileTempSuffix);
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out << game::Resource::formatVerFile(table.value());
        // Closing flushes the buffer, so a late write error shows up in the test below.
        out.close();
        if (!out) return game::Result<size_t>::failure(temp.string() + " cannot be written");
    }
    std::error_code ec;
    // Until this succeeds the previous version file stays in place, and readers never see a
    // half-written one.
    fs::rename(temp, target, ec);
    if (ec) return game::Result<size_t>::failure(target.string() + ": " + ec.message());
    return table.value().size();
}

}  // namespace verfile
