// The autopilot's pick from a level-up offer.

#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "game/ui/battle/OfferChoice.h"

namespace game::testing {
namespace {

// Weapons 1 and 3 evolve (into 2 and 4), weapon 23 does not.
int evolvedForm(int id) {
    // Weapon 23 is listed with 0, the same answer an unlisted id gets below. So 2 and 4, the
    // evolved forms, also count as having nothing further to evolve into.
    static const std::map<int, int> forms{{1, 2}, {3, 4}, {23, 0}};
    auto it = forms.find(id);
    return it != forms.end() ? it->second : 0;
}

// These are the values of an offer row's third field, the type. The ids in the second field are a
// separate numbering, so an id and a type may share a number.
constexpr int kWeapon = 1;
constexpr int kPassive = 2;
constexpr int kEvolution = 3;
constexpr int kPlaceholder = 4;

// The rows are numbered in list order, so `pick` is both the row's `pos` and its index. An empty
// offer also gives 0, so a caller must check for rows before using the answer as an index.
struct OfferCase {
    const char* what;
    std::vector<ListItemData> offer;  // {pos, id, type, lv}
    int pick;
};

TEST(OfferChoiceTest, PicksWhatLeadsToAnEvolutionFirst) {
    const std::vector<OfferCase> cases{
        {"a weapon that evolves over one that does not and a passive",
         {{0, 23, kWeapon, 1}, {1, 5, kPassive, 1}, {2, 1, kWeapon, 1}},
         2},
        {"the evolving weapon nearer its top level",
         {{0, 1, kWeapon, 2}, {1, 3, kWeapon, 5}, {2, 23, kWeapon, 6}},
         1},
        {"a weapon that does not evolve over a passive", {{0, 5, kPassive, 4}, {1, 23, kWeapon, 1}}, 1},
        {"an owned passive over a new one", {{0, 5, kPassive, 1}, {1, 6, kPassive, 3}}, 1},
        {"an evolution over everything", {{0, 1, kWeapon, 6}, {1, 4, kEvolution, 1}}, 1},
        {"of equals, the first", {{0, 5, kPassive, 2}, {1, 6, kPassive, 2}}, 0},
        {"a placeholder only when nothing else", {{0, 10, kPlaceholder, 1}, {1, 6, kPassive, 1}}, 1},
        {"an empty offer", {}, 0},
    };
    // Health is left to the function's default here; the hurt cases further down pass it
    // explicitly.
    for (const OfferCase& c : cases)
        EXPECT_EQ(chooseOffer(c.offer, evolvedForm), c.pick) << c.what;
}

// Passive ids, to be used with type kPassive. Armour has id 2, as has the evolved weapon in the
// second case below, so there the type alone tells the two rows apart.
constexpr int kArmour = 2;
constexpr int kRecovery = 3;
constexpr int kVitality = 4;

// `health` is a share: 1 is unhurt, while 0.5 and 0.3 count as hurt.
struct HurtCase {
    const char* what;
    std::vector<ListItemData> offer;
    float health;
    int pick;
};

// The same offer of weapon 23 and recovery is asked twice: at 0.5 it gives row 1, at 1.0 row 0, so
// health alone turns the choice.
TEST(OfferChoiceTest, TakesArmourAndWhenHurtHealing) {
    const std::vector<HurtCase> cases{
        {"armour over an evolving weapon", {{0, 1, kWeapon, 3}, {1, kArmour, kPassive, 1}}, 1.f, 1},
        {"an evolution over armour", {{0, kArmour, kPassive, 2}, {1, 2, kEvolution, 1}}, 1.f, 1},
        {"hurt, recovery over a weapon that does not evolve",
         {{0, 23, kWeapon, 1}, {1, kRecovery, kPassive, 1}},
         0.5f,
         1},
        {"well, that weapon over recovery", {{0, 23, kWeapon, 1}, {1, kRecovery, kPassive, 1}}, 1.f, 0},
        {"hurt, still an evolving weapon over vitality",
         {{0, kVitality, kPassive, 1}, {1, 1, kWeapon, 2}},
         0.3f,
         1},
    };
    for (const HurtCase& c : cases)
        EXPECT_EQ(chooseOffer(c.offer, evolvedForm, c.health), c.pick) << c.what;
}

}  // namespace
}  // namespace game::testing
