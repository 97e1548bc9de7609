/*
 * Steps the buff manager frame by frame and checks when a buff starts, grows and ends. A new buff
 * waits in addBuffs until the next update moves it to buffs; updates count its time down, and once
 * that is below zero its kind is queued in removeBuffs for the following update to take out. The
 * manager is a singleton shared by the tests, so each one starts by emptying it, and the App is
 * there for the clock.
 */
#include <gtest/gtest.h>

#include "engine/app/App.h"
#include "game/battle/BuffManager.h"

namespace game {
namespace {

class BuffManagerTest : public ::testing::Test {
protected:
    void SetUp() override { buffs().OnDestory(); }
    static BuffManager& buffs() { return BuffManager::Instance(); }
    // One frame of the hero: the clock advances, then the hero's update steps the buffs.
    void frame(float dt) {
        // The clock has to move first, or the update would count down with the time of the frame
        // before.
        app.world().time.advance(dt);
        buffs().OnUpdate();
    }
    engine::App app;
};

TEST_F(BuffManagerTest, AddedBuffActsFromTheNextFrame) {
    buffs().AddBuff(BuffType::FrozenMove, {BuffType::FrozenMove, 1.f, 0.f});
    // The effect looks at active buffs only, while GetBuff below also finds the waiting one.
    EXPECT_FALSE(buffs().FrozenMove());
    BuffBase* pending = nullptr;
    ASSERT_TRUE(buffs().GetBuff(BuffType::FrozenMove, pending));  // pending buffs are found
    EXPECT_FLOAT_EQ(pending->ContinueTime(), 1.f);
    frame(0.1f);
    EXPECT_TRUE(buffs().FrozenMove());
    EXPECT_FALSE(buffs().ReverseMove());
}

TEST_F(BuffManagerTest, SecondBuffOfAKindAddsItsTime) {
    buffs().AddBuff(BuffType::FrozenMove, {BuffType::FrozenMove, 1.f, 0.f});
    frame(0.25f);  // activates, counts 0.25 down
    frame(0.25f);
    BuffBase* active = nullptr;
    ASSERT_TRUE(buffs().GetBuff(BuffType::FrozenMove, active));
    EXPECT_FLOAT_EQ(active->ContinueTime(), 0.5f);
    // The 2 s go onto the 0.5 s left of the active buff, giving 2.5. No second entry is made, and
    // the new value of 7 is dropped.
    buffs().AddBuff(BuffType::FrozenMove, {BuffType::FrozenMove, 2.f, 7.f});
    ASSERT_TRUE(buffs().GetBuff(BuffType::FrozenMove, active));
    EXPECT_FLOAT_EQ(active->ContinueTime(), 2.5f);
    EXPECT_FLOAT_EQ(active->Value(), 0.f);  // the first buff's value stays
    EXPECT_EQ(buffs().buffs.size(), 1u);
    EXPECT_TRUE(buffs().addBuffs.empty());
}

TEST_F(BuffManagerTest, PendingBuffAlsoTakesTheAddedTime) {
    buffs().AddBuff(BuffType::ReverseMove, {BuffType::ReverseMove, 1.f, 0.f});
    buffs().AddBuff(BuffType::ReverseMove, {BuffType::ReverseMove, 1.5f, 0.f});
    // A frame of zero length activates the buff without using up time, so the sum 1 + 1.5 = 2.5
    // can be checked exactly.
    frame(0.f);
    BuffBase* active = nullptr;
    ASSERT_TRUE(buffs().GetBuff(BuffType::ReverseMove, active));
    EXPECT_FLOAT_EQ(active->ContinueTime(), 2.5f);
}

TEST_F(BuffManagerTest, ExpiredBuffLeavesOnTheUpdateAfterItsTimeFellBelowZero) {
    buffs().AddBuff(BuffType::AddHurt, {BuffType::AddHurt, 0.5f, 12.f});
    frame(0.f);  // active with 0.5 s left
    EXPECT_FLOAT_EQ(buffs().AddHurt(), 12.f);
    frame(0.5f);  // exactly 0 left: not below zero yet
    EXPECT_TRUE(buffs().HasBuff(BuffType::AddHurt));
    frame(0.1f);  // below zero: queued, still active this frame
    EXPECT_TRUE(buffs().HasBuff(BuffType::AddHurt));
    EXPECT_EQ(buffs().removeBuffs.size(), 1u);
    frame(0.1f);
    EXPECT_FALSE(buffs().HasBuff(BuffType::AddHurt));
    EXPECT_FLOAT_EQ(buffs().AddHurt(), 0.f);
}

TEST_F(BuffManagerTest, TimeAddedOnTheFrameABuffRunsOutIsKept) {
    buffs().AddBuff(BuffType::FrozenMove, {BuffType::FrozenMove, 0.1f, 0.f});
    frame(0.f);
    frame(0.2f);  // below zero: queued for removal
    ASSERT_EQ(buffs().removeBuffs.size(), 1u);
    // The buff stands at 0.1 - 0.2 = -0.1, so adding 2 gives 1.9 and the next frame of 0.1 leaves
    // 1.8. Being above zero again, it is kept although its removal was already queued.
    buffs().AddBuff(BuffType::FrozenMove, {BuffType::FrozenMove, 2.f, 0.f});  // a second beam, same frame
    frame(0.1f);
    EXPECT_TRUE(buffs().FrozenMove());
    BuffBase* active = nullptr;
    ASSERT_TRUE(buffs().GetBuff(BuffType::FrozenMove, active));
    EXPECT_FLOAT_EQ(active->ContinueTime(), 1.8f);
    EXPECT_TRUE(buffs().removeBuffs.empty());
    frame(1.9f);  // the added time runs out in its turn
    // The frame before brought the time to 1.8 - 1.9 = -0.1 and only queued the removal; it takes
    // this update to carry it out.
    frame(0.f);
    EXPECT_FALSE(buffs().FrozenMove());
}

TEST_F(BuffManagerTest, TooLittleTimeAddedToAnExpiredBuffStillEndsIt) {
    buffs().AddBuff(BuffType::ReverseMove, {BuffType::ReverseMove, 0.1f, 0.f});
    frame(0.f);
    frame(0.3f);  // 0.2 s below zero
    // -0.2 + 0.1 is still -0.1, so the queued removal goes ahead.
    buffs().AddBuff(BuffType::ReverseMove, {BuffType::ReverseMove, 0.1f, 0.f});
    frame(0.f);
    EXPECT_FALSE(buffs().ReverseMove());
}

TEST_F(BuffManagerTest, RemovalIsQueuedOnce) {
    // A removal is queued even though no such buff is held, and asking again adds no second entry.
    buffs().RemoveBuff(BuffType::FrozenMove);
    buffs().RemoveBuff(BuffType::FrozenMove);
    EXPECT_EQ(buffs().removeBuffs.size(), 1u);
}

TEST_F(BuffManagerTest, AddHurtWithoutBuffIsZero) {
    EXPECT_FLOAT_EQ(buffs().AddHurt(), 0.f);
    buffs().AddBuff(BuffType::AddHurt, {BuffType::AddHurt, 3.f, 9.f});
    EXPECT_FLOAT_EQ(buffs().AddHurt(), 0.f);  // pending does not count yet
}

TEST_F(BuffManagerTest, EndOfBattleClearsEverything) {
    // Fills all three lists before the clearing: one buff is active and also queued for removal,
    // the other is still waiting.
    buffs().AddBuff(BuffType::FrozenMove, {BuffType::FrozenMove, 3.f, 0.f});
    frame(0.f);
    buffs().AddBuff(BuffType::ReverseMove, {BuffType::ReverseMove, 3.f, 0.f});
    buffs().RemoveBuff(BuffType::FrozenMove);
    buffs().OnDestory();
    EXPECT_TRUE(buffs().buffs.empty());
    EXPECT_TRUE(buffs().addBuffs.empty());
    EXPECT_TRUE(buffs().removeBuffs.empty());
}

}  // namespace
}  // namespace game
