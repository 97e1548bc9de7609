/*
 * Holds the installed battle and turns weapon faults into one log line per weapon id and kind,
 * remembered in told_ until the next install.
 */
#include "game/abilities/WeaponServices.h"

#include "engine/core/Log.h"

namespace game {

namespace {

const char* describe(WeaponFault fault) {
    switch (fault) {
        case WeaponFault::NoBehaviour:
            return "没有武器行为";
        case WeaponFault::NoPool:
            return "对象池缺失或为空";
        case WeaponFault::NoComponent:
            return "对象池实体没有武器组件";
        case WeaponFault::NoStats:
            return "没有武器数据";
        case WeaponFault::NoOwner:
            return "没有持有者";
        case WeaponFault::MissingChild:
            return "模板缺少子节点";
        case WeaponFault::NoTemplate:
            return "没有模板";
    }
    return "";
}

}  // namespace

void WeaponServices::install(WeaponBattle* newBattle) {
    battle = newBattle;
    // The same fault may be logged again in the new battle.
    told_.clear();
}

bool WeaponServices::report(int abilityId, WeaponFault fault, std::string_view detail) {
    // Looked up before inserting: a fault seen every frame must not allocate every frame.
    std::pair<int, WeaponFault> key{abilityId, fault};
    // The detail is not part of the key: a second missing child of the same weapon stays unlogged,
    // even under another name.
    if (told_.contains(key)) return false;
    told_.insert(key);
    engine::Log::error("武器 {} {} {}，不再发射", abilityId, describe(fault), detail);
    return true;
}

}  // namespace game
