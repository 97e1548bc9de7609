#pragma once

#include <array>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/EntityRef.h"
#include "engine/core/Tween.h"
#include "game/skills/MapSkillBase.h"

namespace game {

enum class ElementType : int { none = 0, one = 1, two = 2, three = 3 };

class WeaponElement;

// Map 5's puzzle: every 30 s six stones in two columns and a sign naming an element. The hero and a
// partner standing on that element's two stones at once shuffle the stones; doing it a second time
// deals `value` to every monster on screen and ends the puzzle.
class MapSkillElement : public MapSkillBase {
public:
    using MapSkillBase::MapSkillBase;
    ~MapSkillElement() override;

    ElementType curType = ElementType::none;
    std::array<std::array<engine::EntityRef, 3>, 2> elements;  // column, row: the stones
    engine::EntityRef typeObj;
    bool reach = false;
    engine::TweenHandle timeTweener;

    bool IsPlay() const { return curType != ElementType::none; }

    void OnUpdate() override;
    void Handler() override;

    void WeaponState(WeaponElement& stone);
    void ResetWeaponState(WeaponElement& stone);
    void Reach();
    void EnemyHurt();
    void HideElement();
    void ShowState();
    void RandomPosition();
    void SetState(bool red);
    // `count` distinct numbers from 0 to maxNum - 1 in draw order; none when maxNum < count.
    static std::vector<int> GetRandomRange(int maxNum, int count);

    WeaponElement* stone(int col, int row) const;

private:
    void placeStone(int col, int row, int order);
};

// One stone: lit (its child "green" shown) only while a hero or partner body stands on it.
class WeaponElement : public engine::Component {
public:
    MapSkillElement* mapSkill = nullptr;
    engine::Entity* red = nullptr;
    engine::Entity* green = nullptr;
    int row = 0;
    int col = 0;
    ElementType elementType = ElementType::none;
    int triggerCount = 0;

    bool Ready() const;
    void SetData(MapSkillElement* map, int i, int j);
    void SetState(bool isRed);
    void Play(MapSkillElement* map) { mapSkill = map; }
    void onTriggerEnter(engine::Entity& other) override;
    void onTriggerExit(engine::Entity& other) override;
    void onDisable() override { triggerCount = 0; }
};

// Turns the entity's other children to face the camera as they are made.
class childFord : public engine::Component {
public:
    void awake() override;
};

}  // namespace game
