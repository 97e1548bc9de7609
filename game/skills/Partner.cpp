/*
 * Sets up a partner and runs it through a battle. setHeroData copies its records and makes its
 * skill entity and pointer; the partner then waits until setFollow gives it a target and makes it
 * the manager's current one. From then on update calls attack and moves it, through oMove or
 * follow. playSkill passes on to OtherOnwerSkill, which finds the entity made by addSkill through
 * skillObj. A missing template is reported once and the partner goes on without that part.
 */
#include "game/skills/Partner.h"

#include <string>

#include "engine/core/Entity.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Template.h"
#include "engine/core/World.h"
#include "engine/render/Animator.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/Joystick.h"
#include "game/skills/PartnerManager.h"
#include "game/skills/Skill.h"
#include "game/tables/DbManager.h"

namespace game {

namespace {

// May be null, so callers test it before use.
PartnerBattle* battle() {
    return PartnerManager::Instance().battle;
}

// Where skill entity n sits: under the partner or beside it (under its parent), and whether its
// local position is set.
struct SkillPlace {
    bool onPartner;
    bool placed;
    engine::Vec3 at;
};

// Skills 4, 6 and 8 sit on the partner's own origin. Skill 3 goes beside the partner and keeps its
// template's position; 5, 7, 9 and 10 go beside it at the parent's origin.
SkillPlace skillPlace(int n) {
    switch (n) {
        case 1:
            return {true, true, {23.f, 4.f, 0.f}};
        case 2:
            return {true, true, {0.f, 13.f, 0.f}};
        case 3:
            return {false, false, {}};
        case 4:
        case 6:
        case 8:
            return {true, true, {}};
        default:
            return {false, true, {}};
    }
}

}  // namespace

void Partner::awake() {
    anim = entity().getComponentInChildren<engine::Animator>(true);
    spriteRenderer = entity().getComponentInChildren<engine::Sprite>(true);
    if (engine::Entity* c = entity().find("Cross")) cross = c->ref();
}

// The pointer lives on the battle screen and the skill entity may sit beside the partner: they go
// with it.
void Partner::onDestroy() {
    if (engine::Entity* tip = tipGameObject.get()) tip->destroy();
    if (engine::Entity* skill = skillObj.get()) skill->destroy();
}

// An id without a hero record leaves the partner unchanged. A missing skill record only leaves
// skillData as it was.
void Partner::setHeroData(int id) {
    const HeroClass* record = DbManager::Instance().getHeroDataById(id);
    if (record == nullptr) return;
    heroData = *record;
    if (const SkillClass* skill = DbManager::Instance().getSkillDataById(id)) skillData = *skill;
    abilityId = heroData.wisp;
    // Reads heroData.skill, so heroData has to be filled by now.
    addSkill();
    // The pointer is a copy of the battle screen's, beside it; without a screen there is none.
    engine::Entity* model = battle() != nullptr ? battle()->partnerTip() : nullptr;
    if (model != nullptr && model->parent() != nullptr) {
        const std::string path = "Prefabs/Base/PartnerTip";
        engine::Entity* tip = engine::Resources::locate(path + ".json")
                                  ? engine::Templates::instantiate(path, model->parent())
                                  : nullptr;
        if (tip == nullptr) {
            PartnerManager::Instance().reportOnce("伙伴指示缺失 == " + path);
        } else {
            tip->setName("partnerTip" + std::to_string(id));
            tip->setActive(false);
            if (engine::Entity* head = tip->find("head")) {
                if (auto* image = head->getComponent<engine::Image>())
                    image->sprite = "Sprite2D/PartnerHead_Spr/tx" + std::to_string(id);
            }
            tipGameObject = tip->ref();
        }
    }
}

// Numbers outside 1 to 10 mean no skill and are passed over without a report.
void Partner::addSkill() {
    const int n = heroData.skill;
    if (n < 1 || n > 10) return;
    const std::string path = "Prefabs/Skill/skill" + std::to_string(n);
    const SkillPlace place = skillPlace(n);
    engine::Entity* parent = place.onPartner ? &entity() : entity().parent();
    engine::Entity* made =
        engine::Resources::locate(path + ".json") ? engine::Templates::instantiate(path, parent) : nullptr;
    auto* skill = made != nullptr ? made->getComponent<Skill>() : nullptr;
    if (skill == nullptr) {
        // The partner goes on without its skill.
        PartnerManager::Instance().reportOnce("伙伴技能模板缺失 == " + path);
        // A template without a Skill part was still instantiated and would stay in the scene.
        if (made != nullptr) made->destroy();
        return;
    }
    made->setName("skill_" + std::to_string(n));
    if (place.placed) made->setLocalPosition(place.at);
    // Stays hidden until playSkillByPartner switches it on at a firing.
    made->setActive(false);
    skill->skillId = n;
    skillObj = made->ref();
}

// Without a "Joystick2" the partner still follows and only the stick's listeners are left out.
void Partner::setFollow(engine::EntityRef curTarget) {
    PartnerManager& manager = PartnerManager::Instance();
    manager.setFalseFollowPartner();
    TargetTF = curTarget;
    isFollow = true;
    if (anim != nullptr) anim->SetBool("isRun", true);
    showPointer(false);
    if (engine::Entity* c = cross.get()) c->setActive(false);  // the halo marks a partner still waiting
    manager.addFollowLPartner(heroData.id);
    manager.curPartnerId = heroData.id;
    AddAbility();
    if (engine::Joystick* stick = engine::Joystick::find("Joystick2")) {
        moveJoystic = stick->entity().ref();
        // The stick may outlive the partner: the listeners hold it weakly.
        stick->onMoveStart.add([self = engine::handleOf(*this)] {
            if (Partner* partner = self.get()) partner->JoystickMoveStart();
        });
        stick->onMoveEnd.add([self = engine::handleOf(*this)] {
            if (Partner* partner = self.get()) partner->JoystickMoveEnd();
        });
    }
}

void Partner::update() {
    const float dt = engine::World::current().time.deltaTime;
    // No time has passed, as in a paused game, so there is no attack and no movement.
    if (dt == 0.f) return;
    if (!isFollow) {
        updateTipHead();
        return;
    }
    // Comes before the choice of movement, so it runs in both operation states.
    attack();
    gameTimer += dt;
    if (operationState == 1) {
        engine::Log::debug("operationState == 11111111111");
        oMove();
        return;
    }
    follow();
}

// In state 1 the partner's own direction counts. Otherwise it takes the hero's, and falls back to
// its own when the hero or its WeaponOwner is not there.
engine::Vec2 Partner::getDirVec() const {
    if (operationState == 1) return dirVec;
    const engine::Entity* target = hero();
    const WeaponOwner* owner = target != nullptr ? target->getComponent<WeaponOwner>() : nullptr;
    return owner != nullptr ? owner->getDirVec() : dirVec;
}

// firstVec counts in steps of 100 units: (2, -1) becomes the position (200, -100).
void Partner::updateVec() {
    entity().setPosition(
        {100.f * static_cast<float>(firstVec.x), 100.f * static_cast<float>(firstVec.y), 0.f});
}

// Passes this entity along so that the callee can read skillObj from the Partner on it.
void Partner::playSkill() {
    curSkillData.playSkillByPartner(heroData.skill, skillLv, entity().ref());
}

// For r from 0 to 99 the shares are 55, 25, 15 and 5 in a hundred: 54 gives 1, 55 gives 2, 94
// gives 7 and 95 gives 3.
int Partner::dropPropIdFor(int r) {
    if (r < 55) return 1;
    if (r < 80) return 2;
    if (r < 95) return 7;
    return 3;
}

int Partner::countDropPropId() {
    return dropPropIdFor(engine::World::current().random.range(0, 100));
}

// Without a battle nothing is dropped and no random number is used up.
void Partner::dropProp() {
    if (battle() != nullptr) battle()->dropPickup(countDropPropId(), entity().position(), kDropRadius);
}

}  // namespace game
