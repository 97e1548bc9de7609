// Every weapon as the battle builds it, from the game's own templates and weapon table, hurts a monster
// standing where its lash, shot, area or guard is.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <ostream>
#include <string>

#include "game/abilities/WeaponTable.h"
#include "tests/game/battle/WorldFixture.h"

namespace game {
namespace {

struct HitCase {
    int id;
    int level;
    bool facesRight;
    engine::Vec3 monster;  // from the hero, who stands at the origin
    float seconds;         // the weapon's life: one attack is over by then
};

std::ostream& operator<<(std::ostream& out, const HitCase& c) {
    return out << "weapon " << c.id << " level " << c.level
               << (c.facesRight ? " facing right" : " facing left") << " monster at (" << c.monster.x << ", "
               << c.monster.y << ")";
}

// The whips lash beside the hero on the side it faces, and from two shots on also behind it; aimed shots go
// to the monster; the hatchets go up and fall back; the feathers fly left; the books circle at their radius;
// the shields and the laurel sit on the hero.
const HitCase kCases[] = {
    {1, 1, true, {4.f, 0.f, 0.f}, 0.5f},   {1, 1, false, {-4.f, 0.f, 0.f}, 0.5f},
    {1, 6, true, {6.f, 0.f, 0.f}, 0.5f},   {1, 6, true, {-5.f, 0.8f, 0.f}, 0.5f},
    {1, 6, false, {5.f, 0.8f, 0.f}, 0.5f}, {1, 6, false, {-6.f, 0.f, 0.f}, 0.5f},
    {2, 1, true, {4.f, 0.f, 0.f}, 0.5f},   {2, 1, false, {-4.f, 0.f, 0.f}, 0.5f},
    {3, 1, true, {6.f, 0.f, 0.f}, 2.f},    {4, 1, true, {6.f, 0.f, 0.f}, 2.f},
    {5, 1, true, {6.f, 0.f, 0.f}, 4.f},    {6, 1, true, {6.f, 0.f, 0.f}, 4.f},
    {7, 1, true, {1.5f, 0.f, 0.f}, 2.f},   {8, 1, true, {1.5f, 0.f, 0.f}, 2.f},
    {9, 1, true, {8.f, 1.f, 0.f}, 3.f},    {10, 1, true, {8.f, 1.f, 0.f}, 3.f},
    {11, 1, true, {6.f, 0.f, 0.f}, 2.f},   {12, 1, true, {6.f, 0.f, 0.f}, 2.f},
    {13, 1, true, {8.f, 0.f, 0.f}, 5.f},   {14, 1, true, {5.5f, 0.f, 0.f}, 5.f},
    {15, 1, true, {0.f, 4.f, 0.f}, 3.f},   {16, 1, true, {0.f, 4.f, 0.f}, 3.f},
    {17, 1, true, {6.f, 0.f, 0.f}, 2.f},   {18, 1, true, {6.f, 0.f, 0.f}, 2.f},
    {21, 1, true, {6.f, 0.f, 0.f}, 3.f},   {22, 1, true, {6.f, 0.f, 0.f}, 3.f},
    {23, 4, true, {1.f, 0.f, 0.f}, 1.f},   {23, 6, true, {1.f, 0.f, 0.f}, 1.f},
    {28, 1, true, {6.f, 0.f, 0.f}, 2.f},   {29, 1, true, {6.f, 0.f, 0.f}, 2.f},
    {30, 1, true, {-6.f, 0.f, 0.f}, 2.f},  {32, 1, true, {-6.f, 0.f, 0.f}, 2.f},
};

// Longer than any guard's cool-down.
constexpr float kRest = 16.f;

class WeaponContentHitTest : public testing::WorldTest, public ::testing::WithParamInterface<HitCase> {
protected:
    // The hero owns weapon `id` at `level`, its stats as the level-ups build them.
    void own(int id, int level) {
        AbilityManager::Instance().abilityDic.set(id, level);
        AbilityDetailData& s = AbilityManager::Instance().abilityDataDic[id];
        for (int lv = 1; lv <= level; ++lv)
            s.upLv(id, lv);
        s.curTime = 0.f;
        StatisticsManager::Instance().wispDic[id].id = id;
    }
    void face(bool right) {
        player->isRight = right;
        player->dirVec = {right ? 1.f : -1.f, 0.f};
    }
};

// Twice: the second attack comes from the entity the first returned to its pool, away from where the
// first was, as attacks follow one another in a battle.
TEST_P(WeaponContentHitTest, TheMonsterWhereTheWeaponStrikesIsHurtByIt) {
    const HitCase& c = GetParam();
    const WeaponEntry* entry = weaponEntry(c.id);
    ASSERT_NE(entry, nullptr);
    player->maxHp = player->curHp = 1e9f;
    face(c.facesRight);
    own(c.id, c.level);
    // The loop fires nothing by itself; the test fires each attack as the loop would.
    if (!entry->poolName.empty()) AbilityManager::Instance().abilityDataDic[c.id].coolTime = 1e6f;
    int recorded = 0;
    for (engine::Vec3 place : {engine::Vec3{}, engine::Vec3{-30.f, 12.f, 0.f}}) {
        SCOPED_TRACE(::testing::Message() << "hero at (" << place.x << ", " << place.y << ")");
        hero->setPosition(place);
        EnemyController* monster = spawn(4, place + c.monster);
        monster->monsterData.speed = 0.0;
        monster->curHp = monster->maxHp = 1e5f;  // no hit of the table kills it
        physics->syncTransforms();
        if (!entry->poolName.empty()) {
            Ability* shot = launchFromPool(*entry, hero->ref(), 0);
            ASSERT_NE(shot, nullptr);
            fireWeapon(*shot, *entry, hero->position());
        } else if (place == engine::Vec3{}) {
            player->AddAbility(c.id, c.level);
        }
        seconds(c.seconds);
        EXPECT_GT(monster->maxHp - monster->curHp, 0.f);
        int now = StatisticsManager::Instance().wispDic[c.id].hurtSum;
        EXPECT_GT(now, recorded);
        recorded = now;
        monster->entity().setActive(false);
        seconds(kRest);  // a guard's cool-down runs out
    }
}

TEST(WeaponContentHitCases, EveryWeaponOfTheTableHasACase) {
    for (const WeaponEntry& weapon : weaponTable())
        EXPECT_TRUE(std::any_of(std::begin(kCases), std::end(kCases), [&](const HitCase& c) {
            return c.id == weapon.id;
        })) << weapon.id;
}

INSTANTIATE_TEST_SUITE_P(EveryWeapon, WeaponContentHitTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<HitCase>& info) {
                             const HitCase& c = info.param;
                             return "Id" + std::to_string(c.id) + "Level" + std::to_string(c.level) +
                                    (c.facesRight ? "Right" : "Left") +
                                    ((c.monster.x < 0.f) == c.facesRight ? "Behind" : "");
                         });

}  // namespace
}  // namespace game
