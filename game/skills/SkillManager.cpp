/*
 * Carries the hero's skill from battle start to firing. setSkillData loads the record and applies
 * level 1, setSkillAdd builds the entity from that id and record, and playSkill activates it and
 * calls Skill::Play. setSkillAdd also needs an installed battle with a hero, so it comes after
 * both. Numbers are handed over at each firing, so a level gained through upLv shows from the next
 * one.
 */
#include "game/skills/SkillManager.h"

#include <charconv>
#include <string>

#include "engine/core/Entity.h"
#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "game/skills/Skill.h"
#include "game/skills/SkillBattle.h"
#include "game/skills/SkillLevel.h"
#include "game/skills/SkillServices.h"
#include "game/tables/DbManager.h"

namespace game {

namespace {

constexpr const char* kTemplatePrefix = "Prefabs/Skill/skill";
constexpr engine::Vec3 kSwordAt{23.f, 4.f, 0.f};
constexpr engine::Vec3 kFreezeAt{0.f, 13.f, 0.f};
constexpr int kFirstSkill = 1;
constexpr int kLastSkill = 10;

// Where the hero's skill entity of `id` hangs: the animated body for the ones that turn with the
// hero, the hero for the ones that follow it, the battle scene or the scene root for the rest.
enum class Holder { Body, HeroParent, Hero, Root };

Holder holderOf(int id) {
    switch (id) {
        case 1:
        case 2:
        case 4:
            return Holder::Body;
        case 3:
        case 5:
            return Holder::HeroParent;
        case 6:
        case 8:
            return Holder::Hero;
        default:
            return Holder::Root;
    }
}

engine::Entity* parentFor(int id, const SkillBattle& battle, engine::Entity& hero) {
    switch (holderOf(id)) {
        case Holder::Body:
            // A hero without a body carries the skill itself, so the skill still follows it but
            // does not turn with a body.
            if (engine::Entity* body = battle.heroBody()) return body;
            return &hero;
        case Holder::HeroParent:
            return hero.parent();
        case Holder::Hero:
            return &hero;
        case Holder::Root:
            return nullptr;
    }
    return nullptr;
}

// Skill 3 starts where its template puts it; the others at the table's place.
void placeNew(int id, engine::Entity& skill) {
    // These places are local to the parent that parentFor chose, so the sword's and freeze's
    // offsets move and turn with the hero's body.
    if (id == 1) {
        skill.setLocalPosition(kSwordAt);
    } else if (id == 2) {
        skill.setLocalPosition(kFreezeAt);
    } else if (id != 3) {
        skill.setLocalPosition({0.f, 0.f, 0.f});
    }
}

}  // namespace

std::optional<int> skillIdOfName(std::string_view name) {
    constexpr std::string_view prefix = "skill_";
    if (!name.starts_with(prefix)) return std::nullopt;
    std::string_view digits = name.substr(prefix.size());
    int id = 0;
    auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), id);
    // The whole rest must be a number without a leading zero: "skill_3x" stops early, "skill_" has
    // no digits, and "skill_03" is refused although it would parse as 3.
    if (ec != std::errc() || end != digits.data() + digits.size() || digits.starts_with('0'))
        return std::nullopt;
    // Catches what parses but names no hero skill, such as "skill_100" or "skill_-3".
    if (id < kFirstSkill || id > kLastSkill) return std::nullopt;
    return id;
}

void SkillManager::setSkillData(int id) {
    // A new battle: nothing of the last hero's skill carries over.
    skillId = id;
    // Fresh numbers have level 0, so the upLv(1) below is not mistaken for a repeat.
    skillDataStruct = {};
    skillData.reset();
    if (const SkillClass* record = DbManager::Instance().getSkillDataById(id)) {
        skillData = *record;
    } else {
        SkillServices::Instance().report(id, SkillFault::NoRecord);
    }
    // Runs without a record too; the level then becomes 1 and the combat numbers stay zero.
    upLv(1);
}

void SkillManager::upLv(int lv) {
    // Levels add to what is there, so a repeated call for the same level must stop here or its
    // upgrades would count twice.
    if (lv == skillDataStruct.skillLV) return;
    // Has to come before the level is stored, because a first init sets it back to 0.
    if (lv == 1) skillDataStruct.init();
    skillDataStruct.skillLV = lv;
    engine::Log::info("skill升级 == upLv {}   {}", skillId, lv);
    if (skillData) applySkillLevel(skillDataStruct, *skillData, lv);
}

void SkillManager::setSkillAdd() {
    // The old entity goes before any of the early returns, so after a failed set-up playSkill
    // finds nothing and does nothing.
    if (engine::Entity* old = skillObj.get()) old->destroy();
    skillObj = {};
    if (skillId < kFirstSkill || skillId > kLastSkill || !skillData) return;
    SkillBattle* battle = SkillServices::Instance().battle;
    engine::Entity* hero = battle != nullptr ? battle->hero() : nullptr;
    if (hero == nullptr) {
        SkillServices::Instance().report(skillId, SkillFault::NoHero);
        return;
    }
    const std::string path = kTemplatePrefix + std::to_string(skillId);
    engine::Entity* skill = engine::Templates::instantiate(path, parentFor(skillId, *battle, *hero));
    if (skill == nullptr) {
        SkillServices::Instance().report(skillId, SkillFault::NoTemplate, path);
        return;
    }
    auto* logic = skill->getComponent<Skill>();
    if (logic == nullptr) {
        SkillServices::Instance().report(skillId, SkillFault::NoComponent, path);
        // Without a Skill component the instance could not be played, so it is removed instead of
        // being left in the scene.
        skill->destroy();
        return;
    }
    // The name is working data: playSkill reads the id back from it, and any other form stops the
    // skill from firing.
    skill->setName("skill_" + std::to_string(skillId));
    placeNew(skillId, *skill);
    skill->setActive(false);
    logic->skillId = skillId;
    skillObj = skill->ref();
}

void SkillManager::playSkill(engine::EntityRef uTransform) {
    engine::Entity* skill = skillObj.get();
    if (skill == nullptr) return;
    engine::Log::info("SkillManager playSkill skillId == {} lv == {}", skillId, skillDataStruct.skillLV);
    skill->setActive(true);
    // Skills 1 and 2 return to their offset at every firing. The others are not placed here; skill
    // 3, for one, moves itself to the origin in startSKill3.
    if (skill->name() == "skill_1") skill->setLocalPosition(kSwordAt);
    if (skill->name() == "skill_2") skill->setLocalPosition(kFreezeAt);
    std::optional<int> id = skillIdOfName(skill->name());
    if (!id) return;
    if (auto* logic = skill->getComponent<Skill>()) logic->Play(*id, uTransform, skillDataStruct);
}

}  // namespace game
