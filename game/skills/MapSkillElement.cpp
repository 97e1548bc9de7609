/*
 * Runs a timed puzzle of six stones and a sign. While no puzzle is on, OnUpdate counts the
 * cool-down, then Handler draws an element, shows the stones and turns them red. From there
 * trigger events drive it: a WeaponElement counts the bodies on it and tells the skill, which
 * lights a stone of the drawn element and calls Reach when its twin in the other column is lit.
 * curType is the state they share: anything but none means a puzzle is running.
 */
#include "game/skills/MapSkillElement.h"

#include <string>

#include "engine/core/Entity.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Sprite.h"
#include "game/skills/SpecialBattle.h"
#include "game/skills/SpecialServices.h"

namespace game {

namespace {

constexpr float kColumnGap = 30.f;
constexpr float kRowGap = 10.f;
constexpr engine::Vec3 kSignAt{0.f, 36.f, 0.f};
constexpr float kShufflePause = 1.f;
constexpr const char* kSignSprite = "Sprite2D/ElementType_Spr/Dcon";

SpecialBattle* battle() {
    return SpecialServices::Instance().battle;
}

bool isBody(const engine::Entity& other) {
    return other.compareTag("character") || other.compareTag("partner");
}

}  // namespace

MapSkillElement::~MapSkillElement() {
    // The stones outlive the skill in their pool: they must not call back into it.
    for (auto& column : elements)
        for (engine::EntityRef ref : column)
            if (engine::Entity* e = ref.get())
                if (auto* s = e->getComponent<WeaponElement>()) s->mapSkill = nullptr;
    // The pending shuffle captures `this`, so it has to be stopped before the skill is gone.
    if (engine::World::exists()) engine::World::current().tweens().kill(timeTweener);
}

// Null when the slot is empty or its entity is gone, so callers test the result. The indices are
// not checked: col is 0 or 1, row 0 to 2.
WeaponElement* MapSkillElement::stone(int col, int row) const {
    engine::Entity* e = elements[static_cast<size_t>(col)][static_cast<size_t>(row)].get();
    return e != nullptr ? e->getComponent<WeaponElement>() : nullptr;
}

// The cool-down stands still during a puzzle. With skillCD at 30, the next puzzle comes 30 seconds
// after the last one ended, not after it began.
void MapSkillElement::OnUpdate() {
    if (IsPlay()) return;
    if (curCD >= 0.f) curCD -= engine::World::current().time.deltaTime;
    if (curCD > 0.f) return;
    Handler();
    curCD = skillCD;
}

void MapSkillElement::Handler() {
    // The integer range leaves out its upper end, as GetRandomRange also relies on, so this gives
    // 1, 2 or 3 and not none.
    curType = static_cast<ElementType>(engine::World::current().random.range(1, 4));
    // Has to come first: it fills the slots and the sign that the next steps write to.
    ShowState();
    SetState(true);
    if (engine::Entity* sign = typeObj.get()) {
        if (auto* sprite = sign->getComponent<engine::Sprite>())
            sprite->sprite = kSignSprite + std::to_string(static_cast<int>(curType));
    }
}

// Column 0 stands at x -15 and column 1 at x 15; order 0, 1 and 2 give y 10, 0 and -10.
void MapSkillElement::placeStone(int col, int row, int order) {
    engine::Entity* e = elements[static_cast<size_t>(col)][static_cast<size_t>(row)].get();
    if (e == nullptr) return;
    e->setLocalPosition({kColumnGap * static_cast<float>(col) - kColumnGap * 0.5f,
                         kRowGap - kRowGap * static_cast<float>(order), 0.f});
}

// Takes entities from the battle only for empty slots, so later puzzles reuse the first one's
// stones. A slot that could not be filled is tried again at the next puzzle.
void MapSkillElement::ShowState() {
    SpecialBattle* b = battle();
    if (!typeObj.get() && b != nullptr) {
        if (engine::Entity* sign = b->takeSpecial("ElementType")) {
            sign->setLocalPosition(kSignAt);
            typeObj = sign->ref();
        }
    }
    for (int i = 0; i < 2; ++i) {
        for (int j = 0; j < 3; ++j) {
            engine::EntityRef& slot = elements[static_cast<size_t>(i)][static_cast<size_t>(j)];
            if (!slot.get() && b != nullptr) {
                if (engine::Entity* e = b->takeSpecial("Element" + std::to_string(j + 1))) {
                    if (auto* s = e->getComponent<WeaponElement>()) s->SetData(this, i, j);
                    slot = e->ref();
                    e->setActive(true);
                }
            }
            // Column 0 runs 10, 0, -10 down its rows, column 1 the other way.
            placeStone(i, j, i == 0 ? j : 2 - j);
            if (engine::Entity* e = slot.get()) e->setActive(true);
        }
    }
    if (engine::Entity* sign = typeObj.get()) sign->setActive(true);
}

void MapSkillElement::SetState(bool red) {
    for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 3; ++j)
            if (WeaponElement* s = stone(i, j)) s->SetState(red);
}

void MapSkillElement::WeaponState(WeaponElement& s) {
    if (s.Ready()) return;
    if (s.elementType == curType) s.SetState(false);
    // The twin has the same row in the other column. Row is the index given by SetData, not the
    // height on screen, so pairs survive a shuffle: element 2 is always row 1.
    WeaponElement* pair = stone(1 - s.col, s.row);
    if (pair != nullptr && pair->Ready()) Reach();
}

void MapSkillElement::ResetWeaponState(WeaponElement& s) {
    if (s.Ready()) s.SetState(true);
}

// `reach` tells the two rounds apart: the first call shuffles, the second deals the damage and
// ends the puzzle.
void MapSkillElement::Reach() {
    if (!reach) {
        reach = true;
        // All stones show green during the pause, and a green stone ignores bodies stepping onto
        // it.
        SetState(false);
        engine::TweenManager& tweens = engine::World::current().tweens();
        tweens.kill(timeTweener);
        timeTweener = tweens.value(0.f, 1.f, kShufflePause, [](float) {}).onComplete([this] {
            RandomPosition();
            SetState(true);
        });
        return;
    }
    engine::Log::error("视野范围内所有敌人掉血");
    EnemyHurt();
    // Makes IsPlay false, which lets OnUpdate count the cool-down again.
    curType = ElementType::none;
    HideElement();
    reach = false;
}

// Draws without putting back. For 3 of 3 with positions 1, 1, 0 drawn: {0, 1, 2} gives 1, {0, 2}
// gives 2, {0} gives 0, so the result is 1, 2, 0.
std::vector<int> MapSkillElement::GetRandomRange(int maxNum, int count) {
    std::vector<int> out;
    if (maxNum < count) return out;
    std::vector<int> left;
    for (int n = 0; n < maxNum; ++n)
        left.push_back(n);
    engine::Random& random = engine::World::current().random;
    for (int k = 0; k < count; ++k) {
        const int at = random.range(0, static_cast<int>(left.size()));
        out.push_back(left[static_cast<size_t>(at)]);
        left.erase(left.begin() + at);
    }
    return out;
}

// Each column gets its own order and keeps its stones; only heights change. An order of 1, 2, 0
// puts rows 0 to 2 at 0, -10 and 10.
void MapSkillElement::RandomPosition() {
    for (int i = 0; i < 2; ++i) {
        const std::vector<int> order = GetRandomRange(3, 3);
        for (int j = 0; j < 3; ++j)
            placeStone(i, j, order[static_cast<size_t>(j)]);
    }
}

// The slots keep their entities, so the next ShowState only has to switch them on again.
void MapSkillElement::HideElement() {
    for (auto& column : elements)
        for (engine::EntityRef ref : column)
            if (engine::Entity* e = ref.get()) e->setActive(false);
    if (engine::Entity* sign = typeObj.get()) sign->setActive(false);
}

void MapSkillElement::EnemyHurt() {
    SpecialBattle* b = battle();
    engine::PhysicsWorld* physics = engine::PhysicsWorld::current();
    if (b == nullptr || physics == nullptr) return;
    const engine::Vec2 size = b->screenSize();
    const engine::Vec2 centre = b->screenOrigin() + size * 0.5f;
    std::vector<engine::Collider*> found;
    physics->overlapBox(centre, size, 0.f, engine::Layers::mask("Monster"), found);
    std::vector<engine::EntityRef> monsters;  // a hit may send a monster back to its pool
    for (engine::Collider* c : found)
        monsters.push_back(c->entity().ref());
    for (engine::EntityRef ref : monsters)
        if (engine::Entity* e = ref.get()) b->hitMonster(*e, value);
}

// The shown child is the only record of a lit stone, so SetState changes look and state together.
bool WeaponElement::Ready() const {
    return green != nullptr && green->activeSelf();
}

void WeaponElement::SetData(MapSkillElement* map, int i, int j) {
    mapSkill = map;
    red = entity().find("red");
    green = entity().find("green");
    row = j;
    col = i;
    // Row 0 carries element 1, in step with the "Element1" to "Element3" names ShowState asks for.
    elementType = static_cast<ElementType>(j + 1);
    triggerCount = 0;
}

void WeaponElement::SetState(bool isRed) {
    if (red != nullptr) red->setActive(isRed);
    if (green != nullptr) green->setActive(!isRed);
}

void WeaponElement::onTriggerEnter(engine::Entity& other) {
    if (!isBody(other)) return;
    ++triggerCount;
    if (triggerCount > 0 && !Ready() && mapSkill != nullptr) mapSkill->WeaponState(*this);
}

// Counting bodies keeps a stone lit while one remains: with hero and partner on it the count is 2,
// and one leaving makes it 1, so nothing is reset.
void WeaponElement::onTriggerExit(engine::Entity& other) {
    if (!isBody(other)) return;
    --triggerCount;
    if (triggerCount <= 0 && Ready() && mapSkill != nullptr) mapSkill->ResetWeaponState(*this);
}

// Done once, so a camera that turns later is not followed. Children bearing the entity's own name
// are left as they are.
void childFord::awake() {
    const engine::Entity* camera = engine::World::current().find("Main Camera");
    if (camera == nullptr) return;
    for (const auto& child : entity().children())
        if (child->name() != entity().name()) child->setLocalRotation(camera->rotation());
}

}  // namespace game
