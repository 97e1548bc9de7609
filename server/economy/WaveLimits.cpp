#include "server/economy/WaveLimits.h"

#include <map>

namespace server {
namespace {

// The ordinary monster every run pack is made of, whatever its row names.
constexpr int kRunPackMonster = 3;
constexpr int kRunPackSize = 20;
constexpr int kGoldKind = 2;

int64_t ceilDiv(int64_t a, int64_t b) {
    return (a + b - 1) / b;
}

// How many of a row entry's monsters its form asks for at second `s` of the minute (0 when none).
int64_t asked(int form, int64_t mount, int s) {
    switch (form) {
        case 1:  // all at the minute's first second
        case 7:  // a circle at the first second
            return s == 1 ? mount : 0;
        case 2:  // every second
            return ceilDiv(mount, 60);
        case 3:  // every fifteen seconds
            return s % 15 == 0 ? ceilDiv(mount, 4) : 0;
        case 4:  // every thirty seconds
            return s % 30 == 0 ? ceilDiv(mount, 2) : 0;
        case 5:  // all at second thirty
            return s == 30 ? mount : 0;
        case 6:  // a run pack every ten seconds
            return s % 10 == 0 ? kRunPackSize : 0;
        default:
            return 0;
    }
}

// The most gold one slain monster of each id can leave: its chance drop and, for the kind that
// always leaves a second pickup, that one too.
std::map<int, int64_t> dropGold(const std::vector<game::MonsterClass>& monsters,
                                const std::vector<game::PropClass>& props) {
    std::map<int, int64_t> goldOfProp;
    for (const auto& p : props)
        goldOfProp[p.id] = p.kind == kGoldKind ? p.number : 0;
    std::map<int, int64_t> out;
    for (const auto& m : monsters) {
        int64_t gold = m.probability > 0 ? goldOfProp[m.item] : 0;
        if (m.spx == 6) gold += goldOfProp[m.item2];
        out[m.id] = gold;
    }
    return out;
}

}  // namespace

WaveLimits waveLimits(const std::vector<game::MapLevelClass>& rows,
                      const std::vector<game::MonsterClass>& monsters,
                      const std::vector<game::PropClass>& props, int bossId, int seconds) {
    std::map<int, const game::MapLevelClass*> byMinute;
    for (const auto& row : rows)
        byMinute[row.tms] = &row;
    const auto gold = dropGold(monsters, props);
    WaveLimits out;
    out.monstersBy.assign(static_cast<size_t>(seconds) + 1, 0);
    out.dropGoldBy.assign(static_cast<size_t>(seconds) + 1, 0);
    const game::MapLevelClass* row = nullptr;
    std::map<int, int64_t> count;  // spawned this minute, per monster id
    for (int t = 1; t <= seconds; ++t) {
        const int s = t % 60;
        if (s == 1) {
            if (auto it = byMinute.find(t / 60 + 1); it != byMinute.end()) {
                row = it->second;
                count.clear();
            }
        }
        int64_t spawned = 0, spawnedGold = 0;
        for (size_t k = 0; row != nullptr && k < row->monsterList.size(); ++k) {
            const int id = row->monsterList[k];
            const int64_t mount = row->mountList[k];
            int64_t num = asked(row->fomList[k], mount, s);
            if (num == 0) continue;
            if (mount < num + count[id]) num = mount - count[id];
            count[id] += num;
            if (num <= 0) continue;
            const int kind = row->fomList[k] == 6 ? kRunPackMonster : id;
            spawned += num;
            spawnedGold += num * (gold.contains(kind) ? gold.at(kind) : 0);
            if (kind == bossId && !out.bossSecond) out.bossSecond = t;
        }
        out.monstersBy[static_cast<size_t>(t)] = out.monstersBy[static_cast<size_t>(t) - 1] + spawned;
        out.dropGoldBy[static_cast<size_t>(t)] = out.dropGoldBy[static_cast<size_t>(t) - 1] + spawnedGold;
    }
    return out;
}

}  // namespace server
