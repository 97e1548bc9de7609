#pragma once

namespace game {

// The timed effects a monster's beam can put on the hero, at most one of each kind.
enum class BuffType : int {
    FrozenMove = 1,   // the hero does not move
    ReverseMove = 2,  // the hero's movement input is negated
    AddHurt = 3,      // every hit the hero takes grows by the buff's value
};

}  // namespace game
