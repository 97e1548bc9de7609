/*
 * Checks how orbiting books are placed around their owner and how they move. One fire call
 * releases the books of an attack a frame at a time, and each keeps its angle in degrees in
 * progress and its distance in curRadius. The first test stops the motion to look at the spacing,
 * the second lets a single book turn while its owner moves.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "game/abilities/MBook.h"
#include "game/abilities/MBookS.h"
#include "tests/game/abilities/MeleeFixture.h"

namespace game::testing {
namespace {

using MBookTest = MeleeTest;

TEST_F(MBookTest, TheBooksOfOneAttackSpreadEvenlyOnTheCircleOneFrameApart) {
    struct Case {
        int id;
        int books;
        float radius;  // base radius x weapon size 1.5
    };
    // The base radius is 8 for id 13 and 5.5 for id 14, so size 1.5 gives 12 and 8.25.
    const Case cases[] = {{13, 1, 12.f}, {13, 2, 12.f}, {13, 3, 12.f},  {13, 4, 12.f}, {13, 5, 12.f},
                          {13, 6, 12.f}, {13, 7, 12.f}, {14, 4, 8.25f}, {14, 6, 8.25f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.id << " x" << c.books);
        const char* pool = c.id == 13 ? "MBook" : "MBookS";
        pools.pools.clear();
        pooled(pool, c.books);
        AbilityDetailData& s = stats(c.id);
        s.weapons_num = c.books;
        s.weapon_range = 1.5f;
        s.flay = 0.f;  // standing still on the circle
        s.ending = 5.f;
        ownerEntity->setPosition({2.f, -3.f, 0.f});
        fire(c.id);
        // The first book is out right after fire and one more joins with each frame: with 3 books
        // the counts are 1, 2, 3. The extra frame after the loop shows that no further one
        // follows.
        for (int frame = 1; frame < c.books; ++frame) {
            EXPECT_EQ(active(c.id).size(), static_cast<size_t>(frame));
            frames(1);
        }
        frames(1);
        auto books = active(c.id);
        ASSERT_EQ(books.size(), static_cast<size_t>(c.books));
        std::vector<float> angles;
        for (Ability* a : books) {
            auto* book = dynamic_cast<MBook*>(a);
            EXPECT_FLOAT_EQ(book->curRadius, c.radius);
            EXPECT_FLOAT_EQ(book->entity().localScale().x, 1.f);  // the size widens the circle only
            engine::Vec3 off = book->entity().position() - ownerEntity->position();
            EXPECT_NEAR(std::hypot(off.x, off.y), c.radius, 1e-3f);
            angles.push_back(book->progress);
        }
        // The step is a whole-number division. Seven books stand 51 degrees apart, from 0 to 306,
        // which leaves 54 degrees between the last and the first.
        for (size_t k = 0; k < angles.size(); ++k)
            EXPECT_FLOAT_EQ(angles[k], static_cast<float>(360 / c.books * static_cast<int>(k)));
        seconds(5.3f);
        EXPECT_TRUE(active(c.id).empty());
    }
}

TEST_F(MBookTest, ABookCirclesAtFlayRadiansPerSecondAndFollowsItsOwner) {
    pooled("MBook", 1);
    AbilityDetailData& s = stats(13);
    s.flay = engine::kPi;  // half a turn a second
    s.ending = 3.f;
    fire(13);
    auto* book = first<MBook>(13);
    ASSERT_NE(book, nullptr);
    EXPECT_NEAR(book->entity().position().y, MBook::kAboveOwner, 1e-5f);  // before its first step
    seconds(0.5f);
    EXPECT_NEAR(book->progress, 90.f, 1e-2f);
    ownerEntity->setPosition({10.f, 0.f, 0.f});
    seconds(1.6f);  // past 360: the angle starts again
    // At 180 degrees a second, 2.1 s make 378 degrees, which wraps to 18. The distance is then
    // measured from the owner's new place, so a book left circling the old one would fail.
    EXPECT_NEAR(book->progress, 18.f, 1e-1f);
    engine::Vec3 off = book->entity().position() - ownerEntity->position();
    EXPECT_NEAR(std::hypot(off.x, off.y), 8.f, 1e-3f);
}

}  // namespace
}  // namespace game::testing
