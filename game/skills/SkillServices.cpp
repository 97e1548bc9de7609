/*
 * Gives the skills one place to reach the current battle, and keeps a set-up fault met at every
 * firing from filling the log.
 */
#include "game/skills/SkillServices.h"

#include "engine/core/Log.h"

namespace game {

namespace {

const char* describe(SkillFault fault) {
    switch (fault) {
        case SkillFault::NoRecord:
            return "在 skillDB 中没有记录";
        case SkillFault::NoTemplate:
            return "没有模板";
        case SkillFault::NoComponent:
            return "模板没有 Skill 组件";
        case SkillFault::MissingChild:
            return "模板缺少子节点";
        case SkillFault::NoHero:
            return "战斗中没有英雄";
    }
    return "";
}

}  // namespace

void SkillServices::install(SkillBattle* newBattle) {
    // The pointer is borrowed and never deleted here, so install nullptr before the battle is
    // destroyed.
    battle = newBattle;
    told_.clear();
}

bool SkillServices::report(int skillId, SkillFault fault, std::string_view detail) {
    // The detail is copied because the view may point into a temporary, as with the text arm
    // builds.
    auto key = std::make_tuple(skillId, fault, std::string(detail));
    if (told_.contains(key)) return false;
    told_.insert(std::move(key));
    engine::Log::error("技能 {} {} {}，已略过", skillId, describe(fault), detail);
    return true;
}

}  // namespace game
