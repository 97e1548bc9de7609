/*
 * Checks that partners fight with weapons of their own and that changes to the hero's weapon reach
 * them. The manager passes a level or an evolution to the partner that is joined at that moment,
 * while one joining later starts at level 1, in the evolved form if the evolution has already
 * happened. Expected numbers are built by levelling a fresh data struct and comparing it field by
 * field with the partner's.
 */
#include "PartnerFixture.h"
#include "game/abilities/Ability.h"

namespace game::testing {
namespace {

class PartnerWeaponTest : public PartnerTest {
protected:
    // Runs upLv for 1, 2 and so on up to lv on one struct, so levelled(3, 4) holds the result of
    // four steps in order.
    static AbilityDetailData levelled(int id, int lv) {
        AbilityDetailData d;
        for (int k = 1; k <= lv; ++k)
            d.upLv(id, k);
        return d;
    }
    static void expectStats(const AbilityDetailData& got, const AbilityDetailData& want) {
        EXPECT_EQ(got.abilityId, want.abilityId);
        EXPECT_EQ(got.abilityLV, want.abilityLV);
        EXPECT_EQ(got.minAtk, want.minAtk);
        EXPECT_EQ(got.maxAtk, want.maxAtk);
        EXPECT_EQ(got.coolTime, want.coolTime);
        EXPECT_EQ(got.exAtk, want.exAtk);
        EXPECT_EQ(got.weapons_num, want.weapons_num);
    }
    // An active entity of the named pool fired by `owner`, or nullptr.
    Ability* shotOf(std::string_view poolName, const Partner& owner) {
        for (engine::Entity* e : pool->namedPool(poolName)->list) {
            auto* a = e->getComponent<Ability>();
            // Pooled entities stay in the list while inactive, and several owners can share a
            // pool, so both the active state and the owner are checked.
            if (e->activeSelf() && a != nullptr && a->player == owner.entity().ref()) return a;
        }
        return nullptr;
    }
};

TEST_F(PartnerWeaponTest, AJoinedPartnerFiresItsHerosStartingWeaponAsItsOwner) {
    prepare({2});
    Partner* p = joined(2);  // hero 2 starts with the staff (3)
    ASSERT_EQ(p->abilityId, 3);
    expectStats(p->curAbilityDetailData, levelled(3, 1));
    spawn(1, p->entity().position() + engine::Vec3{8.f, 0.f, 0.f});  // the staff aims at a monster
    Ability* shot = nullptr;
    // Waits up to 300 frames for the first shot and stops as soon as one is found, so the test
    // does not depend on the exact cooldown.
    for (int i = 0; i < 300 && shot == nullptr; ++i) {
        frames(1);
        shot = shotOf("Staff", *p);
    }
    ASSERT_NE(shot, nullptr);
    EXPECT_EQ(shot->onwerId, 2);
    // Compares addresses: the shot reads the partner's own struct and not a copy, so it sees later
    // changes to it.
    EXPECT_EQ(shot->ownerStats(), &p->curAbilityDetailData);
}

TEST_F(PartnerWeaponTest, AWaitingPartnerFiresNothing) {
    prepare({2});
    waitingAt(2, {30.f, 0.f, 0.f});
    seconds(3.f);
    EXPECT_EQ(shotOf("Staff", *partner(2)), nullptr);
}

TEST_F(PartnerWeaponTest, TheHerosWeaponLevelReachesJoinedPartnersOnlyLaterOnesStartAtOne) {
    prepare({2, 4});
    Partner* early = joined(2);
    // One call jumps to level 4, yet the partner must end with the sums of levels 1 to 4.
    manager().upLvAbility(4);
    EXPECT_EQ(early->abilityLv, 4);
    expectStats(early->curAbilityDetailData, levelled(3, 4));
    Partner* later = joined(4);  // the lightning (11)
    EXPECT_EQ(later->abilityLv, 1);
    expectStats(later->curAbilityDetailData, levelled(11, 1));
    EXPECT_EQ(early->abilityLv, 4);  // sent away, it keeps its level
}

TEST_F(PartnerWeaponTest, EvolutionReachesJoinedPartnersAndLaterOnesGetTheEvolvedFormAtOnce) {
    prepare({2, 5});
    Partner* early = joined(2);
    manager().upLvAbility(6);
    manager().evolutionAbility();
    EXPECT_TRUE(manager().isEvolution);
    EXPECT_EQ(early->abilityId, 4);  // the evolved staff
    // The evolved weapon counts its levels from 1 again, whatever the base form had reached.
    EXPECT_EQ(early->abilityLv, 1);
    expectStats(early->curAbilityDetailData, levelled(4, 1));
    Partner* later = joined(5);  // the doodle (5) evolves into 6
    EXPECT_EQ(later->abilityId, 6);
    expectStats(later->curAbilityDetailData, levelled(6, 1));
    // The partner now holds ability 4, so a shot that asks for the stats of ability 3 gets null.
    EXPECT_EQ(partner(2)->ownerStats(3), nullptr);  // the base form's shots left in flight stop
}

}  // namespace
}  // namespace game::testing
