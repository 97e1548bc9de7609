#pragma once

#include <map>
#include <vector>

#include "game/battle/BuffBase.h"
#include "game/battle/BuffType.h"
#include "game/frame/Singleton.h"

namespace game {

// The hero's timed effects. A buff added now becomes active on the next update and is removed on the
// update after its time fell below zero, so a frame never sees a kind appear and act at once; time
// added in between keeps it.
class BuffManager : public Singleton<BuffManager> {
public:
    std::map<BuffType, BuffBase> buffs;     // active
    std::map<BuffType, BuffBase> addBuffs;  // added since the last update
    std::vector<BuffType> removeBuffs;      // ran out, removed at the next update

    // A kind already active or pending gets the new time added (its value stays).
    void AddBuff(BuffType type, const BuffBase& buff);
    void RemoveBuff(BuffType type);
    // Active first, then pending; nullptr in `buff` and false when the kind is absent.
    bool GetBuff(BuffType type, BuffBase*& buff);
    bool HasBuff(BuffType type) const { return buffs.contains(type); }
    bool FrozenMove() const { return HasBuff(BuffType::FrozenMove); }
    bool ReverseMove() const { return HasBuff(BuffType::ReverseMove); }
    // The extra damage of the active AddHurt buff, 0 without one.
    float AddHurt() const;
    // Called by the hero every frame.
    void OnUpdate();
    // Clears everything at the end of a battle.
    void OnDestory();
};

}  // namespace game
