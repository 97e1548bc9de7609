#pragma once

#include <filesystem>
#include <string>

#include "game/data/Result.h"
#include "game/update/VerFile.h"

namespace verfile {

// Every regular file below `folder` (its own "VerFile" and the update's temporary files left out)
// with its MD5 digest and length, named by its path relative to the folder. Refused, naming the
// file, when a name could not stand in a version file or a file is too long for one.
game::Result<game::Resource::VerTable> listFolder(const std::filesystem::path& folder);

// Writes the listing of `folder` to folder/VerFile (a temporary file renamed over it); the number of
// entries, or why not.
game::Result<size_t> writeFolderVersion(const std::filesystem::path& folder);

}  // namespace verfile
