/*
 * Checks where and when partners appear on the map. The ground shape newg yields a list of cell
 * offsets, candidateCells adds them to the hero's cell and drops those already taken, and
 * creatoPartner, called once per second of battle, places one partner from second 82 and then
 * every 80 seconds, ringed by guards. The partners themselves are drawn earlier, in prepare, from
 * the ids offered.
 */
#include <algorithm>
#include <set>

#include "PartnerFixture.h"

namespace game::testing {
namespace {

using Cells = std::vector<Vector2Int>;

// One ground shape and the offsets expected for it. The order of the cells matters, because the
// vectors are compared element by element.
struct ShapeCase {
    int newg;
    Cells offsets;
};

class PartnerOffsetsTest : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(PartnerOffsetsTest, EachGroundShapeOffersItsCells) {
    EXPECT_EQ(PartnerManager::offsetsFor(GetParam().newg), GetParam().offsets);
}

// Shape 2 is a strip along x and shape 3 one along y, both reaching four cells each way. Shape 4
// repeats the hero's own cell eight times, and 1 and 0 both give the eight neighbours.
INSTANTIATE_TEST_SUITE_P(
    Shapes, PartnerOffsetsTest,
    ::testing::Values(ShapeCase{2, {{-4, 0}, {-3, 0}, {-2, 0}, {-1, 0}, {4, 0}, {3, 0}, {2, 0}, {1, 0}}},
                      ShapeCase{3, {{0, -4}, {0, -3}, {0, -2}, {0, -1}, {0, 4}, {0, 3}, {0, 2}, {0, 1}}},
                      ShapeCase{4, Cells(8, Vector2Int{0, 0})},
                      ShapeCase{1, {{0, 1}, {0, -1}, {-1, 0}, {1, 0}, {-1, 1}, {1, 1}, {-1, -1}, {1, -1}}},
                      ShapeCase{0, {{0, 1}, {0, -1}, {-1, 0}, {1, 0}, {-1, 1}, {1, 1}, {-1, -1}, {1, -1}}}),
    [](const ::testing::TestParamInfo<ShapeCase>& c) { return "newg" + std::to_string(c.param.newg); });

class PartnerPlacementTest : public PartnerTest {
protected:
    // Runs the battle clock's calls from second 1 to `last`; the seconds at which a partner was placed.
    std::vector<int> placeUpTo(int last) {
        std::vector<int> at;
        for (int t = 1; t <= last; ++t) {
            const size_t before = waitingCount();
            manager().creatoPartner(t);
            // A placement shows as one more active partner that does not follow yet; nobody is
            // recruited during the loop, so the count cannot fall.
            if (waitingCount() > before) at.push_back(t);
        }
        return at;
    }
    size_t waitingCount() {
        size_t n = 0;
        for (const auto& [id, ref] : manager().partnerDic)
            n += partner(id)->entity().activeSelf() && !partner(id)->isFollow ? 1 : 0;
        return n;
    }
    size_t activeGuards() {
        size_t n = 0;
        for (engine::Entity* e : pool->monsterPool[PartnerManager::kGuardMonster])
            n += e->activeSelf() ? 1 : 0;
        return n;
    }
};

TEST_F(PartnerPlacementTest, FromSecond82EveryEightySecondsInANeighbourCellNotTaken) {
    player->setMapVec({3, -2});
    prepare({1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
    ASSERT_EQ(manager().partnerDic.size(), 5u);
    // The last slot filled is 82 + 4 * 80 = 402. Running on to 500 passes 482, where no partner is
    // left to place.
    EXPECT_EQ(placeUpTo(500), (std::vector<int>{82, 162, 242, 322, 402}));
    std::set<Vector2Int> cells;
    for (const auto& [id, ref] : manager().partnerDic) {
        const Partner* p = partner(id);
        // Subtracts the hero's cell (3, -2), hence the + 2 for y. A partner in cell (4, -2) gives
        // d = (1, 0) and stands at world (400, -200).
        const Vector2Int d{p->firstVec.x - 3, p->firstVec.y + 2};
        EXPECT_TRUE(std::abs(d.x) <= 1 && std::abs(d.y) <= 1 && !(d.x == 0 && d.y == 0)) << id;
        EXPECT_EQ(p->entity().position(), (engine::Vec3{100.f * static_cast<float>(p->firstVec.x),
                                                        100.f * static_cast<float>(p->firstVec.y), 0.f}));
        cells.insert(p->firstVec);
    }
    EXPECT_EQ(cells.size(), 5u);  // never two in one cell
}

TEST_F(PartnerPlacementTest, StripsPlaceAlongTheirAxisAndTheArenaInTheHerosCell) {
    for (int newg : {2, 3, 4}) {
        SCOPED_TRACE(newg);
        gm->curMapDB.newg = newg;
        player->setMapVec({1, 1});
        prepare({2, 3, 4, 5, 6});
        // 402 is the fifth slot, so all five partners have a cell before they are checked.
        placeUpTo(402);
        for (const auto& [id, ref] : manager().partnerDic) {
            const Vector2Int c = partner(id)->firstVec;
            const Vector2Int d{c.x - 1, c.y - 1};
            // With the hero in (1, 1), a strip along x accepts (-3, 1) to (5, 1) without (1, 1)
            // itself; the arena accepts nothing but (1, 1).
            const bool fits = newg == 2   ? d.y == 0 && std::abs(d.x) >= 1 && std::abs(d.x) <= 4
                              : newg == 3 ? d.x == 0 && std::abs(d.y) >= 1 && std::abs(d.y) <= 4
                                          : d.x == 0 && d.y == 0;
            EXPECT_TRUE(fits) << id << " at " << c.x << ", " << c.y;
        }
    }
}

TEST_F(PartnerPlacementTest, CellZeroIsNotOfferedWhileUnplacedPartnersRemain) {
    // An unplaced partner's firstVec is still (0, 0), which counts as taken. That removes one of
    // the eight neighbours of (0, -1) and leaves 7, until every firstVec is moved away.
    prepare({2, 3, 4, 5, 6});
    const Cells around = manager().candidateCells({0, -1});  // (0, -1) + (0, 1) is (0, 0)
    EXPECT_EQ(std::count(around.begin(), around.end(), Vector2Int{0, 0}), 0);
    EXPECT_EQ(around.size(), 7u);
    for (const auto& [id, ref] : manager().partnerDic)
        partner(id)->firstVec = {9, 9};  // all placed elsewhere
    const Cells later = manager().candidateCells({0, -1});
    EXPECT_EQ(std::count(later.begin(), later.end(), Vector2Int{0, 0}), 1);
}

TEST_F(PartnerPlacementTest, APlacedPartnerIsRingedByTwentyGuards) {
    prepare({2, 3, 4, 5, 6});
    ASSERT_EQ(activeGuards(), 0u);
    manager().creatoPartner(82);
    ASSERT_EQ(waitingCount(), 1u);
    EXPECT_EQ(activeGuards(), 20u);
    engine::Vec3 at;
    // The waiting count of 1 asserted above ensures that this loop sets the position exactly once.
    for (const auto& [id, ref] : manager().partnerDic)
        if (partner(id)->entity().activeSelf()) at = partner(id)->entity().position();
    for (engine::Entity* e : pool->monsterPool[PartnerManager::kGuardMonster])
        if (e->activeSelf()) {
            // No frame runs between the placement and this check, so the guards are still exactly
            // on their circle of radius 12.
            EXPECT_NEAR(flatDistance(e->position(), at), 12.f, 0.01f);
        }
}

TEST_F(PartnerPlacementTest, TheFivePartnersAreOtherHeroesDrawnWithoutRepetition) {
    for (uint64_t seed : {1u, 2u, 3u, 4u, 5u, 6u}) {
        SCOPED_TRACE(seed);
        gm->heroId = 3;
        // The draw happens inside prepare, so the seed has to be set before it.
        world().random.seed(seed);
        prepare({1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
        const std::vector<int> ids = manager().partnerDic.keys();
        ASSERT_EQ(ids.size(), 5u);
        // A set drops duplicates, so a size of 5 proves that the five ids differ.
        EXPECT_EQ(std::set<int>(ids.begin(), ids.end()).size(), 5u);
        for (int id : ids) {
            // Hero 3 is being played and must not also turn up as a partner, though 3 is among the
            // ids offered.
            EXPECT_NE(id, 3);
            EXPECT_TRUE(id >= 1 && id <= 10) << id;
            const Partner* p = partner(id);
            EXPECT_FALSE(p->entity().activeSelf());
            EXPECT_EQ(p->entity().name(), "Partner_" + std::to_string(id));
            EXPECT_EQ(p->abilityId, p->heroData.wisp);
        }
    }
}

}  // namespace
}  // namespace game::testing
