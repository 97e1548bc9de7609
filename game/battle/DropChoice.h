#pragma once

namespace game {

// What a broken destructible leaves, from a roll r of 1 to 100, the hero's luck and the battle second:
// a pickup id, or 0 for nothing. Luck far from 100 either way narrows the good rows.
int dropPropIdFor(int roll, int luck, int gameTime);

}  // namespace game
