#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Sequence.h"
#include "engine/core/Tween.h"
#include "game/data/MapLevelClass.h"
#include "game/frame/Singleton.h"
#include "game/skills/MapSkillBase.h"

namespace engine {
class Entity;
}

namespace game {

// The wave director: each battle second it runs the map's minute schedule, takes monsters from the
// pools and places them by the schedule entry's form and the map's ground shape, capping each monster id
// at its entry's amount per minute. It outlives battles; the next battle's minute 1 replaces its state.
class MapLevelManager : public Singleton<MapLevelManager> {
public:
    static constexpr int NORMAL_DIS = 50;
    static constexpr int kRunPackMonster = 3;
    static constexpr int kFormationMonster = 18;

    std::unique_ptr<MapSkillBase> mapSkill;
    std::vector<MapLevelClass> mapLevelClass;
    std::map<int, MapLevelClass> mapLevelDic;
    std::map<int, int> monsterCountDic;
    int curMapId = 0;
    int curMin = 0;
    MapLevelClass curMinData;
    bool isStart = false;
    engine::TweenHandle tweener;
    int curNum = 0;

    // Monsters handed out by this director in the current battle, in all and by battle minute (second
    // 60 still counts to minute 1), for the run report.
    int spawnedTotal = 0;
    std::vector<int> spawnedByMinute;

    void setCurMapId(int id);
    engine::Task<bool> initMapLevel();
    void createMonster(int curTime);
    // The schedule taken up at battle second `second` (a development start later in the battle): the
    // row in force for the next second, none of its monsters counted yet.
    void startAt(int second);
    void dealCreateMonster(int id, int num, int sortId);
    void createRunMonster(int id, int num, int sortId);
    void createCirCleMonster(int id, int num, int sortId);
    void createCirCleMonsterForever(int id, int num, engine::Vec3 basePos);
    engine::Vec3 ranPos(float dis);
    int GetMonsterNum() const;
    void CheckMapSkill();
    void OnUpdate();

    // Formations of monster 18 that the minute schedule never triggers.
    void creatoSS(engine::Vec3 vec, int num, int type);
    void createSSLong(engine::Vec3 vec, int num, int type);
    // A formation still marching in stops (the battle ended).
    void stopFormation();
    void creatoSpM(engine::Vec3 vec3);
    engine::Vec3 ranPosT();

private:
    engine::Task<> loadSequence();
    // The cap shared by the counted spawners: how many may still come of this entry's monster.
    int capped(int id, int num, int sortId) const;
    void count(int id, int num);
    // A monster from the pool, told the controller and the hero, placed and activated; nullptr when
    // the pool has none of that id.
    engine::Entity* place(int id, engine::Vec3 position);
    static void startSpecialMove(engine::Entity& monster, engine::Vec3 point, int type);
    engine::Vec3 heroPosition() const;

    int clockMinute_ = 1;  // battle minute of the createMonster call running now
};

}  // namespace game
