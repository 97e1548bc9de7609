// Every data table's parser on any text: a table is all its rows or an error naming the file and a
// row of it, never a part.
#include <cstddef>
#include <cstdint>

#include "fuzz/FuzzCheck.h"
#include "game/data/AbilityClass.h"
#include "game/data/AchClass.h"
#include "game/data/BossSkillClass.h"
#include "game/data/HeroClass.h"
#include "game/data/MapClass.h"
#include "game/data/MonsterClass.h"
#include "game/data/PassiveClass.h"
#include "game/data/PropClass.h"
#include "game/data/SkillClass.h"
#include "game/data/SpecialSkillClass.h"
#include "game/data/TableFiles.h"
#include "game/data/TableParse.h"
#include "game/data/TalentClass.h"

namespace {

template <typename T>
void parseAs(std::string_view text, std::string_view file) {
    auto table = game::parseTable<T>(text, file);
    if (table) {
        // The same text gives the same table: nothing of one parse leaks into the next.
        auto again = game::parseTable<T>(text, file);
        FUZZ_CHECK(again && again.value().size() == table.value().size());
        return;
    }
    const game::DataError& error = table.error();
    FUZZ_CHECK(error.file == file);
    FUZZ_CHECK(error.row >= 0);
    FUZZ_CHECK(!error.problem.empty());
    FUZZ_CHECK(!error.text().empty());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    // The first byte picks the table, the rest is its file's text.
    const size_t pick = data[0] % game::kTableCount;
    const std::string_view text = fuzz::textOf(data + 1, size - 1);
    size_t index = 0;
    game::forEachTable([&](const auto& table) {
        using Record = typename std::decay_t<decltype(table)>::Record;
        if (index++ == pick) parseAs<Record>(text, table.file);
    });
    return 0;
}
