/*
 * Reuses MBook's behaviour whole, under weapon id 14 and a smaller radius.
 */
#include "game/abilities/MBookS.h"

namespace game {

MBookS::MBookS() : MBook(14, 5.5f) {}

}  // namespace game
