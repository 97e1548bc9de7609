/*
 * Reuses Needle's launch and chaining with id 18 and child "needleS".
 */
#include "game/abilities/NeedleS.h"

namespace game {

NeedleS::NeedleS() : Needle(18, "needleS") {}

}  // namespace game
