/*
 * Exercises the map puzzle in which two columns of three element stones appear and the hero and
 * the partner must stand on the matching pair. A test either runs the cooldown frame by frame
 * through OnUpdate or opens the puzzle at once through Handler, then calls the stones' trigger
 * callbacks by hand instead of moving bodies. Completing the pair sets reach and shuffles the
 * stones; completing it again while reach is set hurts the enemies in view and closes the puzzle.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "game/skills/MapSkillElement.h"
#include "tests/game/skills/SpecialFixture.h"

namespace game::testing {
namespace {

class MapSkillElementTest : public SpecialWorldTest {
protected:
    void SetUp() override {
        SpecialWorldTest::SetUp();
        partnerBody = world().createEntity("partner");
        partnerBody->setTag("partner");
        // 30 is the cooldown in seconds and 10000 the damage of the second success; the tests
        // below count on both.
        skill = std::make_unique<MapSkillElement>(MapSkillType::element, 30.f, true, 10000.f);
    }
    void TearDown() override {
        // The skill goes before the base fixture is torn down, the reverse of SetUp, so its
        // destructor still finds the base's state in place.
        skill.reset();
        SpecialWorldTest::TearDown();
    }

    // Shows a puzzle asking for `type`.
    void show(ElementType type) {
        skill->Handler();
        // Set after Handler, so the asked element is fixed whatever the puzzle chose when it
        // opened.
        skill->curType = type;
    }
    // Element values start at 1 and rows at 0, so element three in column 1 is stone(1, 2).
    WeaponElement& stone(int col, ElementType type) { return *skill->stone(col, static_cast<int>(type) - 1); }
    // Counts over both columns, so a stone that lights by mistake anywhere shows up in the total.
    int lit() const {
        int n = 0;
        for (int i = 0; i < 2; ++i)
            for (int j = 0; j < 3; ++j)
                n += skill->stone(i, j)->Ready() ? 1 : 0;
        return n;
    }
    void camera() {
        engine::Entity* e = world().createEntity("Main Camera");
        e->addComponent<engine::Camera>();
        e->setPosition({0.f, 0.f, -10.f});
    }

    std::unique_ptr<MapSkillElement> skill;
    engine::Entity* partnerBody = nullptr;
};

TEST_F(MapSkillElementTest, APuzzleComesAfterThirtySecondsWithSixRedStonesAndItsSign) {
    // One frame lasts 0.02 s, so 1490 frames stop just short of the 30 s cooldown and the next 15
    // carry it to 30.1 s.
    for (int i = 0; i < 1490; ++i) {  // 29.8 s
        frames(1);
        skill->OnUpdate();
    }
    EXPECT_FALSE(skill->IsPlay());
    for (int i = 0; i < 15; ++i) {
        frames(1);
        skill->OnUpdate();
    }
    ASSERT_TRUE(skill->IsPlay());
    // The columns mirror each other: element one sits at y 10 on the left and -10 on the right,
    // while element two is at 0 in both.
    const float ys[2][3] = {{10.f, 0.f, -10.f}, {-10.f, 0.f, 10.f}};
    for (int i = 0; i < 2; ++i) {
        for (int j = 0; j < 3; ++j) {
            WeaponElement* s = skill->stone(i, j);
            ASSERT_NE(s, nullptr);
            EXPECT_TRUE(s->entity().activeSelf());
            EXPECT_FALSE(s->Ready());
            EXPECT_EQ(s->elementType, static_cast<ElementType>(j + 1));
            EXPECT_FLOAT_EQ(s->entity().localPosition().x, i == 0 ? -15.f : 15.f);
            EXPECT_FLOAT_EQ(s->entity().localPosition().y, ys[i][j]);
        }
    }
    engine::Entity* sign = skill->typeObj.get();
    ASSERT_NE(sign, nullptr);
    EXPECT_TRUE(sign->activeSelf());
    EXPECT_EQ(sign->getComponent<engine::Sprite>()->sprite,
              "Sprite2D/ElementType_Spr/Dcon" + std::to_string(static_cast<int>(skill->curType)));
}

TEST_F(MapSkillElementTest, OnlyTheAskedElementLightsAndOnlyWhileSomeoneStandsOnIt) {
    show(ElementType::two);
    stone(0, ElementType::one).onTriggerEnter(*hero);
    EXPECT_EQ(lit(), 0);
    stone(0, ElementType::two).onTriggerEnter(*hero);
    EXPECT_TRUE(stone(0, ElementType::two).Ready());
    EXPECT_EQ(lit(), 1);
    stone(0, ElementType::two).onTriggerExit(*hero);
    EXPECT_EQ(lit(), 0);  // the hero alone cannot hold both
}

TEST_F(MapSkillElementTest, TwoBodiesOnOneStoneAndOneLeavingKeepsItLit) {
    show(ElementType::one);
    stone(1, ElementType::one).onTriggerEnter(*hero);
    // Two entries and one exit leave one body on the stone, which is enough to keep it lit.
    stone(1, ElementType::one).onTriggerEnter(*partnerBody);
    stone(1, ElementType::one).onTriggerExit(*hero);
    EXPECT_TRUE(stone(1, ElementType::one).Ready());
}

TEST_F(MapSkillElementTest, OtherBodiesDoNotCount) {
    show(ElementType::one);
    engine::Entity* monster = world().createEntity("monster");
    monster->setTag("enemy");
    stone(0, ElementType::one).onTriggerEnter(*monster);
    EXPECT_EQ(lit(), 0);
}

TEST_F(MapSkillElementTest, HeroAndPartnerOnThePairShuffleTheStonesAndOnlyTheSecondSuccessHurts) {
    camera();
    frames(1);
    EnemyController* near = spawn(20, {10.f, 5.f, 0.f});
    EnemyController* far = spawn(20, {200.f, 0.f, 0.f});
    // Standing still keeps both monsters on their side of the view's edge until the damage is
    // checked.
    near->monsterData.speed = far->monsterData.speed = 0.0;
    near->maxHp = near->curHp = 20000.f;
    frames(2);
    show(ElementType::three);
    stone(0, ElementType::three).onTriggerEnter(*hero);
    stone(1, ElementType::three).onTriggerEnter(*partnerBody);
    EXPECT_TRUE(skill->reach);
    EXPECT_EQ(lit(), 6);
    EXPECT_FLOAT_EQ(near->curHp, 20000.f);  // the first success hurts nobody
    seconds(1.05f);
    EXPECT_EQ(lit(), 0);  // shuffled and red again
    for (int i = 0; i < 2; ++i) {
        std::vector<float> ys;
        for (int j = 0; j < 3; ++j) {
            ys.push_back(skill->stone(i, j)->entity().localPosition().y);
            EXPECT_FLOAT_EQ(skill->stone(i, j)->entity().localPosition().x, i == 0 ? -15.f : 15.f);
        }
        // The new order is random, so the heights are sorted first: any arrangement passes as long
        // as -10, 0 and 10 each occur once in the column.
        std::sort(ys.begin(), ys.end());
        EXPECT_EQ(ys, (std::vector<float>{-10.f, 0.f, 10.f})) << "column " << i;
    }
    // The bodies must step onto the stones again.
    stone(0, ElementType::three).onTriggerExit(*hero);
    stone(1, ElementType::three).onTriggerExit(*partnerBody);
    engine::LogCapture log;
    stone(0, ElementType::three).onTriggerEnter(*hero);
    stone(1, ElementType::three).onTriggerEnter(*partnerBody);
    EXPECT_TRUE(log.contains("视野范围内所有敌人掉血"));
    // The near monster was given 20000 health to survive the hit: 20000 - 10000 = 10000. The far
    // one, at x 200, is out of view and loses nothing.
    EXPECT_FLOAT_EQ(near->curHp, 10000.f);
    EXPECT_FLOAT_EQ(far->curHp, far->maxHp);
    EXPECT_FALSE(skill->IsPlay());
    EXPECT_FALSE(skill->reach);
    EXPECT_FALSE(skill->stone(0, 0)->entity().activeSelf());
    EXPECT_FALSE(skill->typeObj.get()->activeSelf());
}

TEST_F(MapSkillElementTest, NoCoolDownRunsWhileAPuzzleIsShown) {
    show(ElementType::one);
    const float before = skill->curCD;
    // 100 frames are 2 s, long enough for a running cooldown to change curCD visibly.
    for (int i = 0; i < 100; ++i) {
        frames(1);
        skill->OnUpdate();
    }
    EXPECT_FLOAT_EQ(skill->curCD, before);
}

TEST_F(MapSkillElementTest, RandomRangesDrawDistinctNumbers) {
    const std::vector<int> order = MapSkillElement::GetRandomRange(3, 3);
    std::vector<int> sorted = order;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, (std::vector<int>{0, 1, 2}));
    // Three distinct numbers cannot be drawn from 0 and 1, so the result is empty rather than
    // short or repeating.
    EXPECT_TRUE(MapSkillElement::GetRandomRange(2, 3).empty());
    EXPECT_EQ(MapSkillElement::GetRandomRange(5, 2).size(), 2u);
}

}  // namespace
}  // namespace game::testing
