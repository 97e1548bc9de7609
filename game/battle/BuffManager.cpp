/*
 * Keeps the buffs in an active map, with additions and removals queued beside it. Buffs ask for
 * their own removal while OnUpdate loops over the active map, so erasing waits for the next
 * OnUpdate, which removes, then activates, then ages.
 */
#include "game/battle/BuffManager.h"

#include <algorithm>

namespace game {

void BuffManager::AddBuff(BuffType type, const BuffBase& buff) {
    if (auto it = buffs.find(type); it != buffs.end()) {
        it->second.AddTime(buff.time);
    } else if (auto pending = addBuffs.find(type); pending != addBuffs.end()) {
        pending->second.AddTime(buff.time);
    } else {
        addBuffs.emplace(type, buff);
    }
}

void BuffManager::RemoveBuff(BuffType type) {
    if (std::find(removeBuffs.begin(), removeBuffs.end(), type) == removeBuffs.end())
        removeBuffs.push_back(type);
}

// A pointer to a pending buff is valid only until the next OnUpdate, which copies the buff into
// the active map and clears the pending one.
bool BuffManager::GetBuff(BuffType type, BuffBase*& buff) {
    buff = nullptr;
    if (auto it = buffs.find(type); it != buffs.end())
        buff = &it->second;
    else if (auto pending = addBuffs.find(type); pending != addBuffs.end())
        buff = &pending->second;
    return buff != nullptr;
}

// A pending buff adds nothing yet.
float BuffManager::AddHurt() const {
    auto it = buffs.find(BuffType::AddHurt);
    return it == buffs.end() ? 0.f : it->second.Value();
}

void BuffManager::OnUpdate() {
    for (BuffType type : removeBuffs) {
        // Time added since it ran out (a second beam in the same frame) keeps it.
        if (auto it = buffs.find(type); it != buffs.end() && it->second.time < 0.f) buffs.erase(it);
    }
    removeBuffs.clear();
    for (auto& [type, buff] : addBuffs) {
        if (!buffs.contains(type)) buffs.emplace(type, buff);
    }
    addBuffs.clear();
    // Newly activated buffs age in this same pass, so they lose one frame's time at once.
    for (auto& [type, buff] : buffs)
        buff.OnUpdate();
}

void BuffManager::OnDestory() {
    buffs.clear();
    addBuffs.clear();
    removeBuffs.clear();
}

}  // namespace game
