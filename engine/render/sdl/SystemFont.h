#pragma once

#include <string>

namespace engine {

// The CJK font file: $HORDE_FONT when set, else the first of the usual system fonts that exists;
// empty when none does (text then draws as boxes, with an error in the log).
std::string findCjkFont();

}  // namespace engine
