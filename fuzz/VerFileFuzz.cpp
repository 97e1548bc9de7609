// The hot update's version file on any text: every entry kept is a safe name with a length a file
// can have, and writing the entries out and reading them again gives the same entries.
#include <cstddef>
#include <cstdint>

#include "fuzz/FuzzCheck.h"
#include "game/update/VerFile.h"

namespace Resource = game::Resource;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const Resource::ParsedVerFile parsed = Resource::parseVerFile(fuzz::textOf(data, size));
    for (const auto& [name, info] : parsed.entries) {
        FUZZ_CHECK(Resource::unsafeNameReason(name).empty());
        FUZZ_CHECK(info.length >= 0 && info.length <= Resource::kMaxListedLength);
        FUZZ_CHECK(!info.md5.empty());
    }
    for (const auto& refused : parsed.refused)
        FUZZ_CHECK(!refused.reason.empty());
    const Resource::ParsedVerFile again = Resource::parseVerFile(Resource::formatVerFile(parsed.entries));
    FUZZ_CHECK(again.entries == parsed.entries);
    FUZZ_CHECK(again.refused.empty());
    return 0;
}
