#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Sequence.h"
#include "game/data/AbilityClass.h"
#include "game/data/AchClass.h"
#include "game/data/BossSkillClass.h"
#include "game/data/HeroClass.h"
#include "game/data/MapClass.h"
#include "game/data/MonsterClass.h"
#include "game/data/PassiveClass.h"
#include "game/data/PropClass.h"
#include "game/data/SkillClass.h"
#include "game/data/SpecialSkillClass.h"
#include "game/data/TalentClass.h"
#include "game/frame/Singleton.h"

namespace game {

// Loads every data table once per run, keeps the record lists for the rest of the run and answers
// lookups by id. Loading is a timed sequence, one table after another; a battle may start only once
// isLoadEnd is set. The lists are read directly by the rest of the game and never change after loading.
class DbManager : public Singleton<DbManager> {
public:
    std::vector<PropClass> propDB;
    std::vector<MonsterClass> monsterDB;
    std::vector<HeroClass> heroDB;
    std::vector<AbilityClass> abilityDB;
    std::vector<PassiveClass> passiveDB;
    std::vector<SkillClass> skillDB;
    std::vector<MapClass> mapDB;
    std::vector<SpecialSkillClass> specialSkillDB;
    std::vector<BossSkillClass> bossSkillDB;
    std::vector<AchClass> achDB;
    std::vector<TalentClass> talentDB;
    bool isLoadEnd = false;  // all eleven tables are loaded
    bool isFinish = false;   // the battle's pools have been built at least once

    // Builds the battle's pools (templates, initPool, CreateSpecialSkillPool); the battle sets it.
    std::function<void()> buildPools;

    // Starts loading every table in the current World's scheduler and returns at once. Does nothing
    // once loaded or while a load runs. A bad table ends the whole load with an error line in the log;
    // the tables after it stay empty and isLoadEnd stays false.
    void loadAllDB();

    // The address of a shipped file ("Json/heroDB.json"): "file://" and its absolute path, or "" when
    // no content root holds it. Where the build enables the overlay, a table or wave file that a hot
    // update brought and that passes its check is read from the update folder instead.
    std::string getUrl(std::string_view fileName) const;
    // The whole text at `url` (a file:// address or a plain path), one frame later; "" when unreadable.
    engine::Task<std::string> AsyncLoadText(std::string url) const;

    // One table each; a bad table ends the task with an error naming file, row and key.
    engine::Task<bool> initPropDB();
    engine::Task<bool> initMonsterDB();
    engine::Task<bool> initHeroDB();
    engine::Task<bool> initAbilityDB();
    engine::Task<bool> initPassiveDB();
    engine::Task<bool> initSkillDB();
    engine::Task<> initMapDB();
    engine::Task<> initSpecialSkillDB();
    engine::Task<> initBossSkillDB();
    engine::Task<> initAchDB();
    engine::Task<> initTalentDB();

    // The first record with the id in file order, or nullptr.
    const PropClass* getPropDataById(int expId) const;
    const MonsterClass* getMonsterDataById(int monsterId) const;
    const HeroClass* getHeroDataById(int heroId) const;
    const AbilityClass* getAbilityDataById(int abilityId) const;
    const PassiveClass* getPassiveDataById(int passiveId) const;
    const SkillClass* getSkillDataById(int Id) const;
    const AchClass* getAchClassById(int id) const;
    const MapClass* getMapClassById(int id) const;
    const TalentClass* getTalentClassById(int id) const;
    // True with the record, or false with nullptr. A boss record's id is the boss's monster id.
    bool GetSpecialSkillData(int skillId, const SpecialSkillClass*& skillData) const;
    bool GetBossSkillData(int monsterID, const BossSkillClass*& skillData) const;

    int getPropCount() const;
    int getMonsterCount() const;
    int getHeroCount() const;
    int getAbilityCount() const;
    int getPassiveCount() const;

    // Called by the battle start reply.
    void initAllDB();

private:
    engine::Task<> loadSequence();
    template <typename T>
    engine::Task<> loadTable(std::vector<T>& list, std::string_view startText, std::string_view endText);

    engine::SequenceHandle loading_;
};

}  // namespace game
