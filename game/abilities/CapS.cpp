#include "game/abilities/CapS.h"

namespace game {

CapS::CapS() : Cap(22) {}

}  // namespace game
