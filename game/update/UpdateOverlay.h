#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

namespace game::Resource {

// The content files a hot update brought, read in place of the packaged ones: data tables and wave
// files ("Json/....json") that the local version file lists and whose file in the update folder
// still has the listed length and MD5. Anything else, or a file that fails the check, leaves the
// packaged copy in use. Off unless the build enables it (HORDE_HOT_UPDATE).
class UpdateOverlay {
public:
    static bool enabled;

    // The updated file for `assetPath`, or none when the packaged one is to be read.
    static std::optional<std::filesystem::path> updatedFile(std::string_view assetPath);
};

}  // namespace game::Resource
