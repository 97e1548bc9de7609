#include "engine/physics/BroadPhase.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <utility>
#include <vector>

#include "engine/core/Random.h"

namespace engine::physics {
namespace {

// Boxes of every size the game has (pickups, monsters, heroes, ground tiles, a screen), around the
// origin and far out on the endless ground; a small spread packs them into a crowd, which the grid
// keeps in its array of cells.
std::vector<Aabb> scatter(uint64_t seed, int count, Vec2 around, float spread = 40.f) {
    Random random(seed);
    std::vector<Aabb> boxes;
    for (int i = 0; i < count; ++i) {
        float size = i % 50 == 0  ? random.range(20.f, 120.f)
                     : i % 7 == 0 ? random.range(2.f, 6.f)
                                  : random.range(0.1f, 1.5f);
        Vec2 c{around.x + random.range(-spread, spread), around.y + random.range(-spread, spread)};
        Vec2 h{size * random.range(0.3f, 0.7f), size * random.range(0.3f, 0.7f)};
        boxes.push_back({c - h, c + h});
    }
    return boxes;
}

using PairSet = std::set<std::pair<uint32_t, uint32_t>>;

PairSet bruteForce(const std::vector<Aabb>& boxes) {
    PairSet pairs;
    for (uint32_t i = 0; i < boxes.size(); ++i) {
        for (uint32_t j = i + 1; j < boxes.size(); ++j) {
            if (boxes[i].overlaps(boxes[j])) pairs.insert({i, j});
        }
    }
    return pairs;
}

// The pairs a grid of cells of 2 units reports for the boxes, and how many times it called back.
struct FoundPairs {
    PairSet pairs;
    size_t reported = 0;
};
FoundPairs pairsFound(const std::vector<Aabb>& boxes) {
    BroadPhase grid(2.f);
    grid.clear();
    for (uint32_t i = 0; i < boxes.size(); ++i)
        grid.add(boxes[i], i);
    grid.finish();
    FoundPairs found;
    grid.forEachPair([&](uint32_t a, uint32_t b) {
        ++found.reported;
        found.pairs.insert({std::min(a, b), std::max(a, b)});
    });
    return found;
}

TEST(BroadPhase, FindsEveryOverlappingPairOnceAnywhereOnTheGround) {
    const Vec2 places[] = {{0.f, 0.f}, {-12345.f, 6789.f}, {250000.f, -250000.f}};
    for (float spread : {40.f, 8.f})
        for (Vec2 around : places) {
            std::vector<Aabb> boxes = scatter(7, 600, around, spread);
            BroadPhase grid(2.f);
            grid.clear();
            for (uint32_t i = 0; i < boxes.size(); ++i)
                grid.add(boxes[i], 1000 + i);
            grid.finish();
            PairSet found;
            size_t reported = 0;
            grid.forEachPair([&](uint32_t a, uint32_t b) {
                ++reported;
                EXPECT_EQ(grid.idOf(a), 1000 + a);
                found.insert({std::min(a, b), std::max(a, b)});
            });
            EXPECT_EQ(reported, found.size()) << "a pair came twice, around " << around.x << ", " << around.y;
            EXPECT_EQ(found, bruteForce(boxes)) << "around " << around.x << ", " << around.y;
        }
}

// Crowded cells of the array, where more pairs are found than are gathered at a time before they are
// reported, so that the gathering fills up at every point of the walk over the cells (the end of one
// cell's pairs and the start of the next cell's among them):
// - a heap on one spot (pickups dropped together, a pile on the hero) in a wider crowd;
// - boxes pressed into one another, about nine to a cell.
TEST(BroadPhase, CrowdedCellsFindEveryPair) {
    struct Case {
        const char* what;
        int layouts;
        int heap;      // boxes within `heapSpread` of the middle in the first layout,
        int heapStep;  // and this many more in each next one;
        int others;    // boxes within `spread` of it
        float heapSpread;
        float spread;
        float halfMin;
        float halfMax;
    };
    const Case cases[] = {
        {"heaps of 20 to 260", 9, 20, 30, 150, 0.5f, 3.f, 0.2f, 0.5f},
        {"a packed crowd", 30, 0, 0, 1000, 0.f, 10.f, 0.8f, 0.99f},
    };
    for (const Case& c : cases) {
        for (int layout = 0; layout < c.layouts; ++layout) {
            const int heap = c.heap + c.heapStep * layout;
            const int count = heap + c.others;
            Random random(static_cast<uint64_t>(layout + 1));
            std::vector<Aabb> boxes;
            for (int i = 0; i < count; ++i) {
                const float spread = i < heap ? c.heapSpread : c.spread;
                Vec2 centre{random.range(-spread, spread), random.range(-spread, spread)};
                Vec2 h{random.range(c.halfMin, c.halfMax), random.range(c.halfMin, c.halfMax)};
                boxes.push_back({centre - h, centre + h});
            }
            const FoundPairs found = pairsFound(boxes);
            EXPECT_EQ(found.reported, found.pairs.size()) << c.what << ", layout " << layout;
            ASSERT_EQ(found.pairs, bruteForce(boxes)) << c.what << ", layout " << layout;
        }
    }
}

TEST(BroadPhase, QueriesReturnEachOverlappingProxyOnce) {
    for (float spread : {40.f, 6.f}) {
        std::vector<Aabb> boxes = scatter(11, 400, {0.f, 0.f}, spread);
        BroadPhase grid(2.f);
        grid.clear();
        for (uint32_t i = 0; i < boxes.size(); ++i)
            grid.add(boxes[i], i);
        grid.finish();
        const Aabb queries[] = {{{-1.f, -1.f}, {1.f, 1.f}},
                                {{-30.f, 5.f}, {-10.f, 9.f}},
                                {{-500.f, -500.f}, {500.f, 500.f}},
                                {{100.f, 100.f}, {101.f, 101.f}}};
        for (const Aabb& q : queries) {
            std::vector<uint32_t> found;
            grid.query(q, [&](uint32_t p) { found.push_back(p); });
            std::vector<uint32_t> expected;
            for (uint32_t i = 0; i < boxes.size(); ++i) {
                if (boxes[i].overlaps(q)) expected.push_back(i);
            }
            std::sort(found.begin(), found.end());
            EXPECT_EQ(found, expected) << "spread " << spread;
        }
    }
}

TEST(BroadPhase, RebuildsReuseTheTablesAndForgetTheLastBuild) {
    BroadPhase grid(1.f);
    for (int round = 0; round < 3; ++round) {
        std::vector<Aabb> boxes = scatter(20 + round, 300, {round * 1000.f, 0.f});
        grid.clear();
        for (uint32_t i = 0; i < boxes.size(); ++i)
            grid.add(boxes[i], i);
        grid.finish();
        PairSet found;
        grid.forEachPair([&](uint32_t a, uint32_t b) { found.insert({std::min(a, b), std::max(a, b)}); });
        EXPECT_EQ(found, bruteForce(boxes)) << "round " << round;
    }
}

TEST(BroadPhase, PairsComeInTheOrderOfTheProxies) {
    std::vector<Aabb> boxes = scatter(5, 200, {0.f, 0.f});
    auto run = [&](float cellSize) {
        BroadPhase grid(cellSize);
        grid.clear();
        for (uint32_t i = 0; i < boxes.size(); ++i)
            grid.add(boxes[i], i);
        grid.finish();
        std::vector<std::pair<uint32_t, uint32_t>> order;
        grid.forEachPair([&](uint32_t a, uint32_t b) { order.push_back({a, b}); });
        return order;
    };
    auto first = run(2.f);
    EXPECT_EQ(first, run(2.f));
    // The finding proxy never goes backwards: pairs are grouped by it.
    for (size_t i = 1; i < first.size(); ++i)
        EXPECT_LE(first[i - 1].first, first[i].first);
}

// A level whose proxies cover few enough cells keeps them in a grid found by coordinates, the others in
// the hash table: the same proxies give the same pairs and query results in the same order either way.
// Copies of every box far out on the ground, added after them, spread each level beyond a grid.
TEST(BroadPhase, GridAndHashTableGiveTheSameOrder) {
    const std::vector<Aabb> boxes = scatter(11, 400, {0.f, 0.f}, 150.f);
    const uint32_t n = static_cast<uint32_t>(boxes.size());
    // Small enough that both walk their cells rather than every proxy.
    const Aabb probes[] = {
        {{-10.f, -10.f}, {10.f, 10.f}}, {{100.f, -30.f}, {110.f, -20.f}}, {{-3.f, 1.f}, {-2.f, 2.f}}};
    struct Seen {
        std::vector<std::pair<uint32_t, uint32_t>> pairs;
        std::vector<uint32_t> queried;
    };
    auto run = [&](bool farCopies) {
        BroadPhase grid(2.f);
        grid.clear();
        for (uint32_t i = 0; i < n; ++i)
            grid.add(boxes[i], i);
        if (farCopies) {
            for (const Aabb& box : boxes)
                grid.add(box.shifted({100000.f, 100000.f}), n);
        }
        grid.finish();
        Seen seen;
        grid.forEachPair([&](uint32_t a, uint32_t b) {
            if (a < n && b < n) seen.pairs.push_back({a, b});
        });
        for (const Aabb& probe : probes)
            grid.query(probe, [&](uint32_t p) { seen.queried.push_back(p); });
        return seen;
    };
    const Seen near = run(false);
    const Seen spread = run(true);
    EXPECT_EQ(near.pairs, spread.pairs);
    EXPECT_EQ(near.queried, spread.queried);
    PairSet found;
    for (const auto& [a, b] : near.pairs)
        found.insert({std::min(a, b), std::max(a, b)});
    EXPECT_EQ(found.size(), near.pairs.size());
    EXPECT_EQ(found, bruteForce(boxes));
    EXPECT_FALSE(near.queried.empty());
}

// Kinds and fixed proxies only leave pairs out: what is left comes exactly as it came with every kind
// meeting every other, in the same order, whether the crowd goes into the array (a small spread) or the
// table, and wherever on the ground it stands.
TEST(BroadPhase, KindsAndFixedProxiesLeaveOutPairsAndKeepTheOrderOfTheRest) {
    struct Place {
        Vec2 around;
        float spread;
    };
    for (const Place place :
         {Place{{0.f, 0.f}, 40.f}, Place{{0.f, 0.f}, 8.f}, Place{{-9000.f, 4000.f}, 40.f}}) {
        std::vector<Aabb> boxes = scatter(13, 500, place.around, place.spread);
        Random random(99);
        // Four kinds: 0 meets 0 and 1, 1 meets 0, 2 meets 2 and 3, 3 meets 2 and 3; about one in three fixed.
        const uint64_t meets[] = {0b0011, 0b0001, 0b1100, 0b1100};
        std::vector<int> kinds;
        std::vector<bool> fixed;
        for (size_t i = 0; i < boxes.size(); ++i) {
            kinds.push_back(random.range(0, 4));
            fixed.push_back(random.range(0, 3) == 0);
        }
        auto run = [&](bool withKinds) {
            BroadPhase grid(2.f);
            grid.clear();
            for (uint32_t i = 0; i < boxes.size(); ++i) {
                const auto k = static_cast<size_t>(kinds[i]);
                if (withKinds)
                    grid.add(boxes[i], i, uint64_t{1} << k, meets[k], fixed[i]);
                else
                    grid.add(boxes[i], i);
            }
            grid.finish();
            std::vector<std::pair<uint32_t, uint32_t>> order;
            grid.forEachPair([&](uint32_t a, uint32_t b) { order.push_back({a, b}); });
            return order;
        };
        std::vector<std::pair<uint32_t, uint32_t>> expected;
        for (const auto& [a, b] : run(false)) {
            const auto ka = static_cast<size_t>(kinds[a]);
            const auto kb = static_cast<size_t>(kinds[b]);
            if ((meets[ka] >> kb & 1u) != 0 && !(fixed[a] && fixed[b])) expected.push_back({a, b});
        }
        ASSERT_FALSE(expected.empty());
        EXPECT_EQ(run(true), expected) << "around " << place.around.x << ", spread " << place.spread;
    }
}

// Query-only proxies (a kind met by nobody) among proxies that pair: the pairs are those of the others
// alone, in the order they come in without the query-only ones, and a query finds each proxy of the
// kinds asked for once, the query-only ones as well, wherever they lie.
TEST(BroadPhase, QueryOnlyProxiesAreFoundByQueriesAndNeverPaired) {
    constexpr uint64_t kPaired = 0b01;
    constexpr uint64_t kSought = 0b10;
    for (float spread : {40.f, 6.f, 3000.f}) {
        std::vector<Aabb> boxes = scatter(17, 600, {-300.f, 200.f}, spread);
        auto build = [&](BroadPhase& grid, bool withQueryOnly) {
            grid.clear();
            for (uint32_t i = 0; i < boxes.size(); ++i) {
                if (i % 3 != 0)
                    grid.add(boxes[i], i, kPaired, kPaired);
                else if (withQueryOnly)
                    grid.addQueryOnly(boxes[i], i, kSought);
            }
            grid.finish();
        };
        BroadPhase without(2.f);
        BroadPhase split(2.f);
        build(without, false);
        build(split, true);
        auto idsOf = [](const BroadPhase& grid) {
            std::vector<std::pair<uint32_t, uint32_t>> order;
            grid.forEachPair([&](uint32_t a, uint32_t b) { order.push_back({grid.idOf(a), grid.idOf(b)}); });
            return order;
        };
        const std::vector<std::pair<uint32_t, uint32_t>> expected = idsOf(without);
        const std::vector<std::pair<uint32_t, uint32_t>> order = idsOf(split);
        ASSERT_FALSE(expected.empty());
        EXPECT_EQ(order, expected) << "spread " << spread;

        const Aabb queries[] = {{{-301.f, 199.f}, {-299.f, 201.f}},
                                {{-330.f, 205.f}, {-310.f, 209.f}},
                                {{-5000.f, -5000.f}, {5000.f, 5000.f}},
                                {{100.f, 100.f}, {101.f, 101.f}}};
        for (const Aabb& q : queries) {
            for (uint64_t kinds : {kSought, kPaired, kSought | kPaired}) {
                std::vector<uint32_t> found;
                split.query(
                    q, [&](uint32_t p) { found.push_back(split.idOf(p)); }, kinds);
                std::vector<uint32_t> wanted;
                for (uint32_t i = 0; i < boxes.size(); ++i) {
                    const uint64_t kind = i % 3 == 0 ? kSought : kPaired;
                    if ((kind & kinds) != 0 && boxes[i].overlaps(q)) wanted.push_back(i);
                }
                std::sort(found.begin(), found.end());
                EXPECT_EQ(found, wanted) << "spread " << spread << ", kinds " << kinds;
            }
        }
    }
}

}  // namespace
}  // namespace engine::physics
