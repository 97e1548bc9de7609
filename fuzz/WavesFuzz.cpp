// A map's wave file on any text: every row's three lists are filled and as long as each other, or
// the file is refused with the row named.
#include <cstddef>
#include <cstdint>

#include "fuzz/FuzzCheck.h"
#include "game/data/MapLevelClass.h"
#include "game/data/TableFiles.h"
#include "game/data/TableParse.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string file = game::mapLevelFile(1);
    auto waves = game::parseTable<game::MapLevelClass>(fuzz::textOf(data, size), file);
    if (!waves) {
        FUZZ_CHECK(waves.error().file == file);
        FUZZ_CHECK(!waves.error().problem.empty());
        return 0;
    }
    for (const auto& wave : waves.value()) {
        FUZZ_CHECK(!wave.monsterList.empty());
        FUZZ_CHECK(wave.monsterList.size() == wave.mountList.size());
        FUZZ_CHECK(wave.monsterList.size() == wave.fomList.size());
    }
    return 0;
}
