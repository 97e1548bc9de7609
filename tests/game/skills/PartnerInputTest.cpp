/*
 * Covers partner preparation and drops when the input is incomplete or at a boundary: ids without
 * a table row, a template without its child, a manager with no battle. A bad partner must be
 * skipped with one logged error while the remaining ones are still prepared and placed.
 */
#include "PartnerFixture.h"

namespace game::testing {
namespace {

// The real content, with a partner template that lacks its child "Cross" (hero 4).
class PartnerInputTest : public PartnerTest {
protected:
    std::vector<std::filesystem::path> resourceRoots() const override {
        // The fixture folder is listed before the real content, so its partner template stands in
        // for the real one of the same name.
        return {GAME_SKILLS_FIXTURES, HORDE_CONTENT_DIR};
    }
};

TEST_F(PartnerInputTest, AHeroWithoutATableRowIsLeftOutOnceAndTheOthersGoOn) {
    prepare({2, 99, 3});
    EXPECT_EQ(manager().partnerDic.size(), 2u);
    EXPECT_TRUE(manager().partnerDic.contains(2));
    EXPECT_TRUE(manager().partnerDic.contains(3));
    EXPECT_EQ(errorsMentioning("99"), 1);
    // Seconds 82 and 162 use up the two prepared partners, so the call at 242 finds none to place.
    manager().creatoPartner(82);
    manager().creatoPartner(162);
    manager().creatoPartner(242);  // nobody left: nothing happens
    EXPECT_TRUE(partner(2)->entity().activeSelf());
    EXPECT_TRUE(partner(3)->entity().activeSelf());
}

TEST_F(PartnerInputTest, ATemplateWithoutItsChildIsLeftOutOnce) {
    prepare({4, 5});
    EXPECT_FALSE(manager().partnerDic.contains(4));
    EXPECT_TRUE(manager().partnerDic.contains(5));
    EXPECT_EQ(errorsMentioning("Prefabs/Partner/partner4"), 1);
    frames(2);
    EXPECT_EQ(world().find("Partner_4"), nullptr);
}

TEST_F(PartnerInputTest, TheBattleGoesOnWithoutPartnersOrABattle) {
    // A separate instance that never had init called, unlike the shared one. Its calls must return
    // quietly, and upLvAbility still records the level.
    PartnerManager fresh;
    fresh.creatoPartner(82);  // no battle installed
    fresh.upLvAbility(3);
    fresh.evolutionAbility();
    fresh.selectPartner(0);
    fresh.showPartnerSkill();
    EXPECT_TRUE(fresh.partnerList.empty());
    EXPECT_EQ(fresh.abilityLv, 3);
}

TEST_F(PartnerInputTest, DropsChooseGemsGoldCloversAndMealsAtTheirThresholds) {
    // The pairs are the first and last rolls of each band: 0 to 54 gives prop 1, 55 to 79 prop 2,
    // 80 to 94 prop 7 and 95 to 99 prop 3.
    const std::pair<int, int> cases[] = {{0, 1},  {54, 1}, {55, 2}, {79, 2},
                                         {80, 7}, {94, 7}, {95, 3}, {99, 3}};
    for (auto [r, id] : cases)
        EXPECT_EQ(Partner::dropPropIdFor(r), id) << r;
}

TEST_F(PartnerInputTest, ADropLiesAtThePartnerWithTheWideRadius) {
    prepare({2});
    Partner* p = waitingAt(2, {40.f, 40.f, 0.f});
    const size_t before = activeProps();
    p->dropProp();
    EXPECT_EQ(activeProps(), before + 1);
    for (engine::Entity* e : pool->propPool) {
        if (!e->activeSelf()) continue;
        EXPECT_EQ(e->position(), p->entity().position());
        EXPECT_EQ(e->getComponent<engine::CircleCollider>()->radius, Partner::kDropRadius);
    }
}

}  // namespace
}  // namespace game::testing
