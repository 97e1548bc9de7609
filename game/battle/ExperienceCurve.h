#pragma once

namespace game {

// Experience needed to leave `level`. The curve climbs to 3520 at level 30 and drops to a flat 2000
// from level 31 on; the drop is how the game has always been balanced, not a slip.
float maxExperienceFor(int level);

}  // namespace game
