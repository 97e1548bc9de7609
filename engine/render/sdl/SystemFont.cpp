/*
 * Finds a font by path alone, without opening it.
 */
#include "engine/render/sdl/SystemFont.h"

#include <cstdlib>
#include <filesystem>

namespace engine {

std::string findCjkFont() {
    // This path is returned without checking that the file exists; set but empty counts as unset.
    if (const char* env = std::getenv("HORDE_FONT"); env != nullptr && *env != '\0') return env;
    static const char* const kCandidates[] = {
        "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc",
        "/usr/share/fonts/wqy-microhei/wqy-microhei.ttc",
        "/usr/share/fonts/truetype/wqy/wqy-zenhei.ttc",
        "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc",
        "/system/fonts/NotoSansCJK-Regular.ttc",
    };
    // With an error code, a failed check means "not a file" instead of an exception.
    std::error_code ec;
    for (const char* path : kCandidates) {
        if (std::filesystem::is_regular_file(path, ec)) return path;
    }
    return {};
}

}  // namespace engine
