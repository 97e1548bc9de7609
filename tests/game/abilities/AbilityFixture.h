/*
 * Common ground for the ability tests: a battle that writes down what it is asked, small hand-made
 * tables and a fixture that puts them in place. SetUp() fills the tables and the unlocked ids but
 * does not start a battle, so a test that needs one calls model().initAbility(battle) itself,
 * after changing any set-up data. The model is reached through a shared instance, and its calls
 * into the battle end up as lines of text that the tests compare.
 */
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/World.h"
#include "game/abilities/AbilityBattle.h"
#include "game/abilities/AbilityManager.h"
#include "game/tables/DbManager.h"

namespace game::testing {

// Records what the upgrade model asks of the battle.
class RecordingBattle : public AbilityBattle {
public:
    HeroClass hero;
    float hp = 100.f;
    // Raised by showOffer() and not lowered by this class; a test sets it back to false to play
    // the part of the panel closing.
    bool offerShown = false;
    // One line per call, with name and arguments separated by spaces. Offers go to the list below
    // instead.
    std::vector<std::string> calls;
    std::vector<std::vector<ListItemData>> offers;

    const HeroClass& heroData() const override { return hero; }
    float heroCurHp() const override { return hp; }
    void AddAbility(int id, int lv) override { log("AddAbility", id, lv); }
    void updateAbilityS(int base, int up) override { log("updateAbilityS", base, up); }
    void updateSpeed() override { calls.push_back("updateSpeed"); }
    void updateMaxHp() override { calls.push_back("updateMaxHp"); }
    void updateHp() override { calls.push_back("updateHp"); }
    void addNewAbi(int id, int type) override { log("addNewAbi", id, type); }
    void upLvAbi(int id, int type, int lv) override { log("upLvAbi", id, type, lv); }
    void removeAbi(int id, int type) override { log("removeAbi", id, type); }
    void upLvAbility(int level) override { log("upLvAbility", level); }
    bool isOfferShown() const override { return offerShown; }
    void showOffer(const std::vector<ListItemData>& list) override {
        offerShown = true;
        offers.push_back(list);
    }
    void updateAbilityPanel() override { calls.push_back("updateAbilityPanel"); }

    // Needs an exact match of the whole line and says nothing about the order or number of calls.
    bool called(const std::string& call) const {
        for (const auto& c : calls) {
            if (c == call) return true;
        }
        return false;
    }

private:
    template <typename... Args>
    void log(const char* name, Args... args) {
        // The fold appends a space and a number for each argument from left to right, so
        // addNewAbi(3, 1) is recorded as addNewAbi 3 1.
        std::string line = name;
        ((line += " " + std::to_string(args)), ...);
        calls.push_back(line);
    }
};

// Builds a weapon row: forward becomes the luck an unlocked weapon starts with, and uppen is the
// id of its evolved form, 0 for none. Levels 2 to 6 add 2 to exAtk each, so level 3 stands at 4.
inline AbilityClass weapon(int id, int lvmax, int forward, int uppen = 0, int kind = 1) {
    AbilityClass w;
    w.id = id;
    w.kind = kind;
    w.lvmax = lvmax;
    w.forward = forward;
    w.uppen = uppen;
    w.atk = "10,14";
    w.cold = 1.5;
    w.lockn = 3;
    w.amount = 1;
    w.lvkind2 = w.lvkind3 = w.lvkind4 = w.lvkind5 = w.lvkind6 = "1";
    w.lvnum2 = w.lvnum3 = w.lvnum4 = w.lvnum5 = w.lvnum6 = "2";
    return w;
}

inline PassiveClass passive(int id, int lvkind, int forward, int lvmax = 4) {
    PassiveClass p;
    p.id = id;
    p.kind = 2;
    p.lvmax = lvmax;
    p.lvkind = lvkind;
    p.lvnum1 = 0.1;
    p.lvnum2 = 0.2;
    p.lvnum3 = 0.3;
    p.lvnum4 = 0.4;
    p.forward = forward;
    return p;
}

// A world for the battle's random numbers and time scale, small tables, and the hero with weapon 1.
class AbilityTest : public ::testing::Test {
protected:
    void SetUp() override {
        DbManager& db = DbManager::Instance();
        db.abilityDB = {weapon(1, 6, 70, 2),   weapon(2, 6, 0, 0, 3), weapon(3, 6, 60, 4),
                        weapon(4, 6, 0, 0, 3), weapon(5, 6, 50),      weapon(9, 6, 50),
                        weapon(11, 6, 40)};
        db.passiveDB = {passive(1, 8, 55), passive(2, 9, 55), passive(3, 10, 55), passive(4, 11, 55),
                        passive(5, 12, 55)};
        battle.hero.id = 1;
        battle.hero.wisp = 1;
        // The unlocked ids. Weapon 1 is not among them and still enters the luck table as the
        // starting weapon; 2 and 4 are evolved forms.
        model().netBaseAbi = {3, 5, 9, 11};
        model().netBasePass = {1, 2, 3, 4, 5};
    }

    static AbilityManager& model() { return AbilityManager::Instance(); }
    int luckOf(int id, int type) {
        const normalAbilityValue* v = model().baseAbilityLuckDic.find({id, type});
        // Stands for a missing row. A plain 0 would not do, since a row can hold luck 0.
        return v ? v->luck : -1000;
    }
    // Offers exactly `entries` and picks entry `sortId`, as the choice panel would.
    void pick(std::vector<ListItemData> entries, int sortId) {
        // No draw takes place here, so a test that depends on curRandNum or showedAbilicty sets
        // them first.
        model().listData = std::move(entries);
        model().switchAbility(sortId);
    }

    engine::World world;
    RecordingBattle battle;
};

}  // namespace game::testing
